/*
 * Drives a GLFW window through a private X connection, calling Xlib by function pointers held in
 * one process-wide table. The table is filled on first use, which happens when the first client
 * opens its display. Input and close requests are built as zeroed event structures and sent to the
 * window, while the minimised state, the clipboard and the pointer are changed by direct requests
 * to the server. The title alone takes another path, read from the output of a command.
 */
#include "tests/support/WindowSystemClient.h"

#include <array>
#include <cstdio>
#include <dlfcn.h>
#include <stdexcept>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <GLFW/glfw3.h>

// From GLFW's native-access header, declared here so the test build needs no RandR headers.
extern "C" Window glfwGetX11Window(GLFWwindow* window);

namespace VLMEngine::Testing
{

namespace
{

// The few Xlib calls the client makes, looked up once in the libX11 GLFW loaded.
struct Xlib
{
    // decltype only reads the signature from Xlib.h and never evaluates the name, so these fields
    // need no libX11 symbol at link time.
    decltype(&XOpenDisplay) openDisplay;
    decltype(&XCloseDisplay) closeDisplay;
    decltype(&XStringToKeysym) stringToKeysym;
    decltype(&XKeysymToKeycode) keysymToKeycode;
    decltype(&XSendEvent) sendEvent;
    decltype(&XSync) sync;
    decltype(&XInternAtom) internAtom;
    decltype(&XChangeProperty) changeProperty;
    decltype(&XDefaultRootWindow) defaultRootWindow;
    decltype(&XWarpPointer) warpPointer;
    decltype(&XSetSelectionOwner) setSelectionOwner;

    static const Xlib& Get()
    {
        // Initialised once even when several threads arrive together. If Load throws, the table
        // stays unbuilt and the next call tries again.
        static const Xlib xlib = Load();
        return xlib;
    }

private:
    template <typename F>
    static void Bind(void* library, const char* name, F& function)
    {
        // F is deduced from the field passed in, so the cast always matches that field's declared
        // signature.
        function = reinterpret_cast<F>(dlsym(library, name));
        if (!function)
            throw std::runtime_error(std::string("libX11 has no ") + name);
    }

    static Xlib Load()
    {
        // The handle is never closed, so the pointers stay valid until the process ends.
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (!library)
            throw std::runtime_error(std::string("cannot load libX11: ") + dlerror());
        Xlib xlib{};
        Bind(library, "XOpenDisplay", xlib.openDisplay);
        Bind(library, "XCloseDisplay", xlib.closeDisplay);
        Bind(library, "XStringToKeysym", xlib.stringToKeysym);
        Bind(library, "XKeysymToKeycode", xlib.keysymToKeycode);
        Bind(library, "XSendEvent", xlib.sendEvent);
        Bind(library, "XSync", xlib.sync);
        Bind(library, "XInternAtom", xlib.internAtom);
        Bind(library, "XChangeProperty", xlib.changeProperty);
        Bind(library, "XDefaultRootWindow", xlib.defaultRootWindow);
        Bind(library, "XSetSelectionOwner", xlib.setSelectionOwner);
        Bind(library, "XWarpPointer", xlib.warpPointer);
        return xlib;
    }
};

} // namespace

unsigned long WindowSystemClient::WindowIdOf(GLFWwindow* window)
{
    return glfwGetX11Window(window);
}

WindowSystemClient::WindowSystemClient(GLFWwindow* window) : WindowSystemClient(WindowIdOf(window)) {}

WindowSystemClient::WindowSystemClient(unsigned long id) : windowId(id)
{
    // A null name selects the display given by the DISPLAY environment variable.
    display = Xlib::Get().openDisplay(nullptr);
    if (!display)
        throw std::runtime_error("WindowSystemClient: cannot open the X display");
    if (!windowId)
        throw std::runtime_error("WindowSystemClient: no X window");
}

WindowSystemClient::~WindowSystemClient()
{
    if (display)
        Xlib::Get().closeDisplay(display);
}

void WindowSystemClient::SendKey(const std::string& keysym, bool press, unsigned modifiers)
{
    const Xlib& x = Xlib::Get();
    const KeySym symbol = x.stringToKeysym(keysym.c_str());
    if (symbol == NoSymbol)
        throw std::runtime_error("WindowSystemClient: no key named " + keysym);

    XEvent event{};
    XKeyEvent& key = event.xkey;
    key.type = press ? KeyPress : KeyRelease;
    key.display = display;
    key.window = windowId;
    key.root = x.defaultRootWindow(display);
    key.subwindow = None;
    // The counter rises before it is read and is shared with SendButton: a client's first event
    // carries 1010, the next 1020.
    key.time = time += 10;
    key.x = key.y = key.x_root = key.y_root = 1;
    key.state = modifiers;
    // The event carries a key code, not a symbol, so a shifted character also needs kShift in the
    // modifiers.
    key.keycode = x.keysymToKeycode(display, symbol);
    key.same_screen = True;
    x.sendEvent(display, windowId, True, press ? KeyPressMask : KeyReleaseMask, &event);
    // Waits until the server has handled the request; False keeps any events queued on this
    // connection.
    x.sync(display, False);
}

void WindowSystemClient::SendButton(unsigned button, bool press, int x, int y)
{
    const Xlib& xlib = Xlib::Get();
    XEvent event{};
    XButtonEvent& click = event.xbutton;
    click.type = press ? ButtonPress : ButtonRelease;
    click.display = display;
    click.window = windowId;
    click.root = xlib.defaultRootWindow(display);
    click.subwindow = None;
    // The state field stays zero from the initialiser, so a click reports no held modifiers.
    click.time = time += 10;
    click.x = click.x_root = x;
    click.y = click.y_root = y;
    click.button = button;
    click.same_screen = True;
    xlib.sendEvent(display, windowId, True, press ? ButtonPressMask : ButtonReleaseMask, &event);
    xlib.sync(display, False);
}

void WindowSystemClient::TapKey(const std::string& keysym, unsigned modifiers)
{
    // An unknown key name throws here, before anything is sent, so no lone release follows.
    SendKey(keysym, true, modifiers);
    SendKey(keysym, false, modifiers);
}

void WindowSystemClient::ClearClipboard()
{
    const Xlib& x = Xlib::Get();
    x.setSelectionOwner(display, x.internAtom(display, "CLIPBOARD", False), None, CurrentTime);
    x.sync(display, False);
}

void WindowSystemClient::RequestClose()
{
    const Xlib& x = Xlib::Get();
    XEvent event{};
    XClientMessageEvent& message = event.xclient;
    message.type = ClientMessage;
    message.window = windowId;
    message.message_type = x.internAtom(display, "WM_PROTOCOLS", False);
    message.format = 32;
    // With format 32 the payload is read as longs: the protocol atom first, then the time stamp.
    message.data.l[0] = static_cast<long>(x.internAtom(display, "WM_DELETE_WINDOW", False));
    message.data.l[1] = CurrentTime;
    // An empty event mask sends the message to the client that created the window, whatever events
    // it selected.
    x.sendEvent(display, windowId, False, NoEventMask, &event);
    x.sync(display, False);
}

void WindowSystemClient::SetIconic(bool iconic)
{
    const Xlib& x = Xlib::Get();
    const Atom wmState = x.internAtom(display, "WM_STATE", False);
    // The window manager's record of the window: its state and its icon window (none).
    const std::array<long, 2> state = {iconic ? IconicState : NormalState, None};
    // WM_STATE is both the property's name and its type. Format 32 makes Xlib read an array of C
    // longs, even where a long is 64 bits, and the size counts elements, not bytes: minimising
    // writes the two values 3 and 0, restoring 1 and 0.
    x.changeProperty(display, windowId, wmState, wmState, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(state.data()), static_cast<int>(state.size()));
    x.sync(display, False);
}

void WindowSystemClient::MovePointer(int x, int y)
{
    const Xlib& xlib = Xlib::Get();
    // With no source window the move is unconditional and the four zeros are unused; x and y count
    // from the window's top left corner.
    xlib.warpPointer(display, None, windowId, 0, 0, 0, 0, x, y);
    xlib.sync(display, False);
}

std::string WindowSystemClient::Title() const
{
    // Error output is discarded, so a failed lookup gives an empty title, just as a failed popen
    // does.
    const std::string command = "xdotool getwindowname " + std::to_string(windowId) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string title;
    std::array<char, 256> buffer{};
    // Each read takes at most 255 characters, so a longer title is joined from several pieces.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        title += buffer.data();
    pclose(pipe);
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r'))
        title.pop_back();
    return title;
}

} // namespace VLMEngine::Testing
