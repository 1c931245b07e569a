#pragma once

#include <memory>

#include "engine/EventData.h"

namespace VLMEngine
{

// Base of the handler objects the event registry owns. The registry deletes them through this
// base, hence the virtual destructor.
class EventHandlerFunction
{
public:
    virtual void Invoke(const EventData& eventData) = 0;
    virtual std::unique_ptr<EventHandlerFunction> Clone() const = 0;
    virtual ~EventHandlerFunction() = default;
};

// The three concrete handler forms: a plain function, a function with an object pointer, and a
// member function of an object. The bound object is never owned by the handler.
template <typename... Binding>
class CustomEventHandlerFunction;

template <>
class CustomEventHandlerFunction<> final : public EventHandlerFunction
{
public:
    using Function = void (*)(const EventData&);

    explicit CustomEventHandlerFunction(Function function) : function(function) {}

    void Invoke(const EventData& eventData) override { function(eventData); }
    std::unique_ptr<EventHandlerFunction> Clone() const override
    {
        return std::make_unique<CustomEventHandlerFunction>(function);
    }

private:
    Function function;
};

template <typename T>
class CustomEventHandlerFunction<T*> final : public EventHandlerFunction
{
public:
    using Function = void (*)(const EventData&, T*);

    CustomEventHandlerFunction(Function function, T* object) : function(function), object(object) {}

    void Invoke(const EventData& eventData) override { function(eventData, object); }
    std::unique_ptr<EventHandlerFunction> Clone() const override
    {
        return std::make_unique<CustomEventHandlerFunction>(function, object);
    }

private:
    Function function;
    T* object;
};

template <typename T>
class CustomEventHandlerFunction<T*, void (T::*)(const EventData&)> final : public EventHandlerFunction
{
public:
    using Method = void (T::*)(const EventData&);
    using Invoker = void (*)(const EventData&, T*, Method);

    CustomEventHandlerFunction(T* object, Method method)
        : invoker(&CallMember), method(method), object(object)
    {
    }

    static void CallMember(const EventData& eventData, T* object, Method method)
    {
        (object->*method)(eventData);
    }

    void Invoke(const EventData& eventData) override { invoker(eventData, object, method); }
    std::unique_ptr<EventHandlerFunction> Clone() const override
    {
        return std::make_unique<CustomEventHandlerFunction>(object, method);
    }

private:
    Invoker invoker;
    Method method;
    T* object;
};

} // namespace VLMEngine
