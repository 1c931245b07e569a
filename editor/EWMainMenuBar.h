#pragma once

#include "editor/EditorWindow.h"

namespace VLMEngine
{

// The editor's main menu bar along the top of the game window, drawn whenever the editor is shown. Its
// menus land with the menu bar's own work; until then it is an empty bar.
class EWMainMenuBar : public EditorWindow
{
public:
    EWMainMenuBar() : EditorWindow("Main Menu Bar") {}

    void Draw() override;
};

} // namespace VLMEngine
