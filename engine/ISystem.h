#pragma once

#include <cstdint>
#include <cstring>

namespace VLMEngine
{

// Base of the 22 engine systems. A system keeps its working data at the scope of its own unit;
// the object carries little more than its display name, which points at static text.
class ISystem
{
public:
    explicit ISystem(const char* displayName)
        : name(displayName), nameLength(static_cast<uint32_t>(std::strlen(displayName)))
    {
    }

    virtual void Init() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void Draw() {}
    virtual void Shutdown() {}
    virtual ~ISystem() = default;
    virtual bool RunsWhilePaused() { return true; }

    const char* GetName() const { return name; }
    uint32_t GetNameLength() const { return nameLength; }

    ISystem(const ISystem&) = delete;
    ISystem& operator=(const ISystem&) = delete;

private:
    const char* name;
    uint32_t nameLength;
};

} // namespace VLMEngine
