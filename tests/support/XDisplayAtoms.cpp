/*
 * Interns window-manager atoms on a new X connection and keeps it open; the destructor closes it
 * only when the constructor stored it.
 */
#include "support/XDisplayAtoms.h"

#include <X11/Xlib.h>

#include <initializer_list>

namespace testsupport
{
XDisplayAtoms::XDisplayAtoms()
{
    auto* x = XOpenDisplay (nullptr);

    if (x == nullptr)
        return;

    for (const auto* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (x, atom, False);

    // XSync waits until the server has handled every intern request.
    XSync (x, False);
    display = x;
}

XDisplayAtoms::~XDisplayAtoms()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}
} // namespace testsupport
