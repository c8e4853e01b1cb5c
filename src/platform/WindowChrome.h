#pragma once

/** What the main window's own title-bar buttons need of the X window system.

    The main window draws its own title bar, so the desktop's window manager
    gets no decorations to work with, and the window's buttons ask for the
    window states themselves. A desktop session has a window manager that
    carries the requests out; a bare X server (a kiosk, a virtual screen) has
    none.

    Windows are named by their native X window id (what
    `juce::ComponentPeer::getNativeHandle()` returns for a top-level window).
    Each call opens a connection of its own to the display in $DISPLAY and
    closes it again; a missing display makes every call do nothing. Message
    thread (or any one thread at a time).
*/
namespace platform
{
/** True when a window manager runs on the display: some client redirects
    the configuration of the root window's children, which is what makes a
    program a window manager. */
bool windowManagerIsRunning();

/** Minimises (iconifies) the top-level window `nativeWindow` when something
    can give it back.

    With a window manager running, asks it to iconify the window (the
    standard WM_CHANGE_STATE request); it then takes the window off the
    screen and offers it back in its own way (task bar, icon, menu), and
    the call returns true. Without one nothing could ever show the window
    again (and the program would look as if it still ran, which it does):
    the window stays where it is and the call returns false, as it does
    when there is no display or no such window. */
bool minimiseWindow (void* nativeWindow);
}
