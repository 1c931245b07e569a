#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/EventData.h"
#include "engine/EventHandlerFunction.h"
#include "engine/ISystem.h"

namespace VLMEngine
{

// Names one handler's entry in the registry. It stays valid until that entry is removed, whatever
// else is subscribed or unsubscribed; a handle whose entry is gone is simply ignored.
struct EventHandle
{
    uint64_t id = 0;

    bool IsValid() const { return id != 0; }
    bool operator==(const EventHandle&) const = default;
};

// The process-wide event registry and queue. Names are folded to upper case (ASCII letters only)
// whenever they are subscribed or posted, so they compare without regard to case. Posting calls
// every handler of the name at once, in subscription order; queued events wait for the next Update.
//
// Dispatch is re-entrant: a handler may post, queue, subscribe and unsubscribe. A handler removed
// before its turn is not called; one subscribed during a dispatch of its own name waits for the
// next post. Handler objects removed during a dispatch are freed once the outermost dispatch ends.
class Events : public ISystem
{
public:
    Events() : ISystem("Events") {}

    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;

    static std::string FoldName(std::string name);

    static EventHandle Subscribe(std::string name, void (*function)(const EventData&));

    template <typename T>
    static EventHandle Subscribe(std::string name, void (*function)(const EventData&, T*), T* object)
    {
        return Register(FoldName(std::move(name)),
                        std::make_unique<CustomEventHandlerFunction<T*>>(function, object));
    }

    template <typename T>
    static EventHandle Subscribe(std::string name, T* object, void (T::*method)(const EventData&))
    {
        using Handler = CustomEventHandlerFunction<T*, void (T::*)(const EventData&)>;
        return Register(FoldName(std::move(name)), std::make_unique<Handler>(object, method));
    }

    static void Unsubscribe(EventHandle handle);

    // Immediate post; handlers see the payload with its type. `origin` says where a name typed into
    // data was posted from (see EventData::Of); it may be null.
    template <typename Payload>
    static void TriggerEvent(std::string name, Payload& payload, const char* origin = nullptr)
    {
        DispatchEvent(FoldName(std::move(name)), EventData::Of(payload, origin));
    }

    // Calls the handlers of a name that is already folded.
    static void DispatchEvent(const std::string& foldedName, const EventData& eventData);

    // Deferred post: the payload's bytes are copied now and delivered, with its type, in the next
    // Update. `origin` is copied too, so it need only live for this call; it may be null.
    template <typename Payload>
    static void QueueEvent(std::string name, const Payload& payload, const char* origin = nullptr)
    {
        static_assert(std::is_trivially_copyable_v<Payload>, "queued payloads are copied byte for byte");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&payload);
        Enqueue(FoldName(std::move(name)), std::vector<unsigned char>(bytes, bytes + sizeof(Payload)),
                typeid(Payload), origin);
    }

    static bool IsAlive();
    static size_t HandlerCount(const std::string& name);
    // The folded names that have at least one handler now, in no particular order.
    static std::vector<std::string> SubscribedNames();
    static size_t QueuedCount();

private:
    static EventHandle Register(std::string foldedName, std::unique_ptr<EventHandlerFunction> handler);
    static void Enqueue(std::string foldedName, std::vector<unsigned char> payload,
                        const std::type_info& type, const char* origin);
};

} // namespace VLMEngine
