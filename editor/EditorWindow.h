#pragma once

#include <string>

#include "engine/ISystem.h"

namespace VLMEngine
{

// Base of every editor window, top-level or a tab inside the "Editor" window. It shares the engine
// system's operations but is never placed in the engine's system list, so it carries no display name.
// Draw is called inside the editor's Dear ImGui frame; every window class supplies it.
class EditorWindow : public ISystem
{
public:
    explicit EditorWindow(std::string title) : ISystem(""), title(std::move(title)) {}

    void Draw() override = 0;

    // Windows that edit data write it into the loaded JSON documents here.
    virtual void Save() {}

    // The Dear ImGui window name (or tab label); the main menu bar finds and lists windows by it.
    std::string title;
    // Set by the Windows menu and the tab bar.
    bool open = false;
};

} // namespace VLMEngine
