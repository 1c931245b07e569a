#pragma once

#include <string>
#include <typeinfo>

namespace VLMEngine
{
class Events;
}

// What every event handler receives: the address of the event's payload together with the type the
// poster gave it. Names come from data as well as from code (an animation keyframe, a button or a
// trigger may name any event), so any handler can meet any payload, or none: a handler reads its payload
// only through Get<T>(), which gives null unless the payload is a T, and then does nothing.
// Handlers must not keep the address, since a posted payload often lives only for the call.
struct EventData
{
    // No payload.
    EventData() = default;

    // `payload` as the event's payload, of its own type (top-level const and volatile do not count).
    // `origin` says where a name typed into data was posted from, for the trace of a payload no handler
    // expected; it may be null, and must outlive the dispatch.
    template <typename Payload>
    static EventData Of(const Payload& payload, const char* origin = nullptr)
    {
        EventData eventData;
        eventData.data = &payload;
        eventData.type = &typeid(Payload);
        eventData.origin = origin;
        return eventData;
    }

    // No payload, posted from data: `origin` as for Of.
    static EventData Empty(const char* origin)
    {
        EventData eventData;
        eventData.origin = origin;
        return eventData;
    }

    // The payload when it is a T; null when there is none or it has another type. A null answer is
    // traced (once per event name) as an event that came with a payload its handler did not expect.
    template <typename T>
    const T* Get() const
    {
        // Within one program the type's record is one object, so the address test decides at once;
        // the full comparison is kept for a type whose record a shared library duplicated.
        if (data != nullptr && (type == &typeid(T) || *type == typeid(T)))
            return static_cast<const T*>(data);
        Unexpected(typeid(T));
        return nullptr;
    }

    bool HasPayload() const { return data != nullptr; }
    // The payload's address, to tell one payload from another; read the payload through Get.
    const void* Address() const { return data; }
    // The payload's type; null when there is no payload.
    const std::type_info* PayloadType() const { return data != nullptr ? type : nullptr; }
    // Where a data-named event was posted from; null when the poster did not say.
    const char* Origin() const { return origin; }
    // The folded name under which the event is being dispatched; null outside a dispatch.
    const std::string* Name() const { return name; }

private:
    friend class VLMEngine::Events;

    // Traces, once per event name, which event came with which payload where a T was expected.
    void Unexpected(const std::type_info& expected) const;
    // Lets every name be traced again (the registry's shutdown: a new run starts afresh).
    static void ForgetTraced();

    const void* data = nullptr;
    const std::type_info* type = nullptr;
    const char* origin = nullptr;
    const std::string* name = nullptr;
};
