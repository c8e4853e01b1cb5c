/*
 * Each public function opens a display connection of its own, which DisplayConnection closes on
 * return. Both ask whether some client redirects the root's substructure; minimiseWindow then
 * sends the iconify request inside a ScopedErrorTrap, so a bad window id gives false instead of
 * ending the process.
 */
#include "platform/WindowChrome.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <memory>

namespace platform
{
namespace
{
struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};

using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

DisplayConnection openDisplay()
{
    return DisplayConnection (XOpenDisplay (nullptr));
}

/** A bad window id must not end the program: Xlib's default error handler
    exits. The errors of one call are collected here instead. */
class ScopedErrorTrap
{
public:
    explicit ScopedErrorTrap (Display* d) : display (d)
    {
        XSync (display, False);
        failed = false;
        // The handler is process-wide; the previous one returns in the destructor, after a sync
        // that delivers late errors here.
        previous = XSetErrorHandler (&record);
    }

    ~ScopedErrorTrap()
    {
        XSync (display, False);
        XSetErrorHandler (previous);
    }

    /** Whether a request so far failed (waits for the server's answers). */
    bool anyFailed() const
    {
        XSync (display, False);
        return failed;
    }

private:
    static int record (Display*, XErrorEvent*)
    {
        failed = true;
        return 0;
    }

    Display* display;
    int (*previous) (Display*, XErrorEvent*) = nullptr;
    // Static because Xlib calls a plain function with no object, so only one trap can work at a
    // time.
    static inline bool failed = false;
};

bool someClientRedirectsTheRoot (Display* display)
{
    XWindowAttributes root {};
    XGetWindowAttributes (display, DefaultRootWindow (display), &root);
    // Only one client at a time may select this mask on a window, and on the root that client is
    // the window manager.
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
}
}

bool windowManagerIsRunning()
{
    const auto display = openDisplay();
    return display != nullptr && someClientRedirectsTheRoot (display.get());
}

bool minimiseWindow (void* nativeWindow)
{
    const auto display = openDisplay();

    if (display == nullptr || nativeWindow == nullptr)
        return false;

    auto* d = display.get();

    if (! someClientRedirectsTheRoot (d))
        return false;

    const auto window = static_cast<Window> (reinterpret_cast<std::uintptr_t> (nativeWindow));
    const ScopedErrorTrap errors (d);
    XIconifyWindow (d, window, DefaultScreen (d));
    return ! errors.anyFailed();
}
}
