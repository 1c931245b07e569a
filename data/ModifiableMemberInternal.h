#pragma once

#include <cstdint>
#include <string>

namespace VLMEngine
{

class JsonObject;

// One reflected field of a class: its display name (also its JSON key), how to load, save, copy and
// compare it and how to edit it. Member objects belong to their class, not to an object of it: every
// object of the class is read, written and edited through the same members, so `visible` is per class.
// The object arguments are untyped pointers to an object of the member's class.
class ModifiableMemberInternal
{
public:
    explicit ModifiableMemberInternal(std::string memberName);
    virtual ~ModifiableMemberInternal() = default;

    // Draws the field's widget for `object`; true when the user changed the value in this frame.
    virtual bool Edit(void* object) = 0;
    // Reads the field from `json` when it has the member; a missing member leaves the field as it was.
    virtual void Load(void* object, const JsonObject& json) = 0;
    // Overwrites the member (which must have the field's JSON form) or appends it.
    virtual void Save(const void* object, JsonObject& json) = 0;
    // Gives `destination` the value of `source`; nothing at all when they are one object.
    virtual void Copy(void* destination, const void* source) = 0;
    // Whether both objects hold equal values; false when either is null.
    virtual bool Equals(const void* a, const void* b) = 0;
    // Whether the object's value equals the one shown by this member's most recent Edit.
    virtual bool EqualsCached(const void* object) = 0;
    // A copy on the heap with its own serial number, `visible` as it is now and nothing cached.
    virtual ModifiableMemberInternal* Clone() const = 0;

    // The widget label: name, "##", the serial number and the object's address, so that one member
    // drawn for two objects gives two widgets.
    std::string EditLabel(const void* object) const;

    std::string name;
    int32_t id;
    bool visible = true;

    // Serial numbers of every member constructed or cloned, from 0.
    inline static int32_t idCounter = 0;

protected:
    ModifiableMemberInternal(const ModifiableMemberInternal& other);
    ModifiableMemberInternal& operator=(const ModifiableMemberInternal&) = delete;
};

} // namespace VLMEngine
