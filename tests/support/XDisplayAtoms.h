#pragma once

namespace testsupport
{
/** Lets a test program put real windows on a bare X server (Xvfb without a
    window manager) without being killed.

    JUCE installs its X error handler only inside a standalone application, so
    in a test program Xlib's default handler ends the process at the first X
    error. Creating a window reads window-manager atoms that a bare server
    does not have yet, which is such an error. This makes those atoms while
    the object lives, and keeps its connection open so the server does not
    reset (and forget them) between clients. Does nothing without $DISPLAY. */
class XDisplayAtoms
{
public:
    XDisplayAtoms();
    ~XDisplayAtoms();

    XDisplayAtoms (const XDisplayAtoms&) = delete;
    XDisplayAtoms& operator= (const XDisplayAtoms&) = delete;

private:
    void* display = nullptr;
};
} // namespace testsupport
