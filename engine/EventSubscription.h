#pragma once

#include <string>
#include <utility>

#include "engine/Events.h"

namespace VLMEngine
{

// A component's subscription to one event. It keeps the name exactly as given (not folded), so a
// clone of the component can subscribe again under the same name, and it unsubscribes when it
// dies. A subscription is never shared or copied: a clone builds its own from GetName().
class EventSubscription
{
public:
    EventSubscription() = default;

    template <typename T>
    EventSubscription(std::string name, void (*function)(const EventData&, T*), T* object)
        : name(std::move(name)), handle(Events::Subscribe(this->name, function, object))
    {
    }

    template <typename T>
    EventSubscription(std::string name, T* object, void (T::*method)(const EventData&))
        : name(std::move(name)), handle(Events::Subscribe(this->name, object, method))
    {
    }

    ~EventSubscription() { Unsubscribe(); }

    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    EventSubscription(EventSubscription&& other) noexcept
        : name(std::move(other.name)), handle(std::exchange(other.handle, EventHandle{}))
    {
    }

    EventSubscription& operator=(EventSubscription&& other) noexcept
    {
        if (this != &other)
        {
            Unsubscribe();
            name = std::move(other.name);
            handle = std::exchange(other.handle, EventHandle{});
        }
        return *this;
    }

    // Ends the subscription now; the name is kept.
    void Unsubscribe()
    {
        if (handle.IsValid())
            Events::Unsubscribe(std::exchange(handle, EventHandle{}));
    }

    const std::string& GetName() const { return name; }
    EventHandle GetHandle() const { return handle; }
    bool IsSubscribed() const { return handle.IsValid(); }

private:
    std::string name;
    EventHandle handle;
};

} // namespace VLMEngine
