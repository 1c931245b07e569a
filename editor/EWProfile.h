#pragma once

#include "editor/EditorWindow.h"

namespace VLMEngine
{

// A small test window, opened from the Windows menu. Dear ImGui chooses its position and size.
class EWProfile : public EditorWindow
{
public:
    EWProfile() : EditorWindow("Profile") {}

    void Init() override;
    void Draw() override;

    // The state of its one checkbox.
    inline static bool checked = false;
};

} // namespace VLMEngine
