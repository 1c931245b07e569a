#pragma once

namespace VLMEngine
{

// Which confirmation or creation popup of the editor's tabs is open. While any is set, the "Editor" window
// and the tabs' list and property regions take no input, so only the popup can be used; each popup clears
// its own flag when it closes.
struct EditorPopupFlags
{
    // "Add New Object" and the other tabs' add popups (one flag for all of them).
    inline static bool addPopupOpen = false;
    // "Remove Object" of the Inspector.
    inline static bool removePopupOpen = false;
    // The child window's "Add New GameObject Child".
    inline static bool childAddPopupOpen = false;
    // The child window's "Remove Object".
    inline static bool childRemovePopupOpen = false;

    static bool AnyOpen()
    {
        return addPopupOpen || removePopupOpen || childAddPopupOpen || childRemovePopupOpen;
    }
};

} // namespace VLMEngine
