#pragma once

// The engine's run flags. Each is written by one owner only:
//   running               - CreateSystems sets it; the window-close handler and the main loop clear it.
//   paused, minimised     - FramerateController.
//   editorOwnsInput       - the editor, every frame an editor window holds the keyboard.
//   editorHoldsMouse      - the editor, every drawn frame: an editor window or popup is under the mouse
//                           or holds a click (Dear ImGui wants the mouse), so the game hears no click.
//   editorUnsavedChanges  - the editor's menu bar; SceneManager refuses scene changes while set.
namespace VLMEngine::EngineState
{
inline bool running = true;
inline bool paused = false;
inline bool minimised = false;
inline bool editorOwnsInput = false;
inline bool editorHoldsMouse = false;
inline bool editorUnsavedChanges = false;
} // namespace VLMEngine::EngineState
