#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
/** Makes the window of `window` (a component on the desktop) the active one,
    the one the keys go to, and returns once the framework has handled the
    activation: from then on the keys pressed on the display reach that
    window, a component that asks for them gets them at once, and no
    activation arrives later to hand them to a component the test did not
    choose.

    Nothing is left to the display's own time: once the X server shows the
    window (it drops a request for the keys made before), the framework asks
    for the keys as a click or `toFront (true)` makes it ask, the server's
    answer confirms that the window has them (on a test's own X server no
    window manager can refuse), and the framework handles every event the
    server has sent it, the activation among them (`deliverDisplayEvents`).

    Whichever component the activation gives the keys to keeps them: the
    window's component that had them when it last lost them, else the window
    itself if it wants them, else its first component that does. False when
    the server has not shown the window within `timeoutMs`, or has not
    given it the keys; or without an X display. Message thread. */
bool activateWindow (juce::Component& window, int timeoutMs = 30000);

/** Has the framework handle, now, every event the X server sent it before
    the call: after a change the server announces (the keys taken by another
    program, a window shown or moved), the framework has seen it.

    The framework reads its X connection when data arrives there, but its own
    requests read the connection too: the events that came before an answer
    are read with it into Xlib's queue and wait there, unhandled, until more
    data arrives, which a quiet window may never get. False without an X
    display. Message thread, outside the framework's handling of X events. */
bool deliverDisplayEvents();
} // namespace testsupport
