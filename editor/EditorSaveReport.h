#pragma once

#include <string>
#include <vector>

namespace VLMEngine
{

// What went wrong in the editor's last save, and the window that tells the designer. The writers of a
// save add their failures (each naming the file and the cause) while it runs; when the save ends with
// any, the window "Save Failed" opens over everything, the editor is shown, and the unsaved mark stays
// set, so that quitting, restarting or switching scenes still asks what to do with the changes.
class EditorSaveReport
{
public:
    // A writer of the save in progress failed; `message` names the file and the cause. Also printed on
    // standard error.
    static void Fail(const std::string& message);
    // Ends the save in progress: false when any writer failed, and the window then shows the failures
    // and `lastSaveFailed` is set. Either way the next save starts with no failures.
    static bool Finish();

    // The "Save Failed" window, while it is open (the main menu bar draws it every editor frame).
    static void Draw();

    inline static std::vector<std::string> pending; // failures of the save in progress
    inline static std::vector<std::string> shown;   // failures of the last failed save, in the window
    inline static bool windowOpen = false;
    inline static bool lastSaveFailed = false; // set by a failed Finish; cleared by whoever starts a save

private:
    inline static bool focusWindow = false;
};

} // namespace VLMEngine
