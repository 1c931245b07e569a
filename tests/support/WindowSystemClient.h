#pragma once

// WindowSystemClient: a second connection to the X server that does to one GLFW window what a user and a
// window manager would, so that a test goes through the real path (X server -> GLFW -> our callbacks)
// instead of calling the callbacks itself:
//   SendKey        a key press or release delivered straight to the window, whatever has the focus
//                  (so tests running side by side on one display do not take each other's keys);
//   SendButton     the same for a mouse button;
//   RequestClose   the window manager's close request (WM_DELETE_WINDOW), as the close button sends;
//   SetIconic      the window manager's minimise / restore (the WM_STATE property);
//   MovePointer    the mouse pointer to a position in the window (the pointer is shared by every test on
//                  the display: only tests that read the real pointer should use it);
//   Title          the window's title as the window system reports it (xdotool getwindowname).
// Each call is flushed and synchronised with the server before it returns; GLFW sees the result at its
// next poll. A client belongs to the thread that made it: a test that acts from another thread (to wake
// a blocking wait) makes a client there, from the window id.
//
// libX11 is not linked into the tests; it is the one GLFW already loaded, reached through dlopen.

#include <string>

struct GLFWwindow;
struct _XDisplay;

namespace VLMEngine::Testing
{

class WindowSystemClient
{
public:
    // X modifier masks, for SendKey.
    static constexpr unsigned kShift = 1u << 0;
    static constexpr unsigned kControl = 1u << 2;
    static constexpr unsigned kAlt = 1u << 3;   // Mod1
    static constexpr unsigned kSuper = 1u << 6; // Mod4

    explicit WindowSystemClient(GLFWwindow* window);
    explicit WindowSystemClient(unsigned long windowId);
    ~WindowSystemClient();

    WindowSystemClient(const WindowSystemClient&) = delete;
    WindowSystemClient& operator=(const WindowSystemClient&) = delete;

    static unsigned long WindowIdOf(GLFWwindow* window);

    // `keysym` is an X key name: "Escape", "F11", "a", "space", "Shift_L". `modifiers` are the masks
    // above, as held while the key changes.
    void SendKey(const std::string& keysym, bool press, unsigned modifiers = 0);
    void TapKey(const std::string& keysym, unsigned modifiers = 0);
    // A mouse button (X numbers: 1 left, 2 middle, 3 right) pressed or released at a window position,
    // delivered straight to the window; the shared pointer does not move.
    void SendButton(unsigned button, bool press, int x, int y);
    void RequestClose();
    // Leaves the clipboard without an owner, so that it holds no text at all.
    void ClearClipboard();
    void SetIconic(bool iconic);
    void MovePointer(int x, int y);
    std::string Title() const;
    unsigned long WindowId() const { return windowId; }

private:
    _XDisplay* display = nullptr;
    unsigned long windowId = 0;
    unsigned long time = 1000; // server-like time stamps, rising with every event sent
};

} // namespace VLMEngine::Testing
