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

    A window test's keys must never depend on when the display gets round to
    activating a window. Here nothing is left to the display: the framework
    asks for the keys the way a click or `toFront (true)` does, once the X
    server shows the window (it drops a request for a window not yet shown),
    the server's answer confirms the window has them (on a test's own X
    server no window manager can refuse), and the framework then handles
    every event the server has sent it, the activation among them (see
    `deliverDisplayEvents`).

    Whichever component the activation gives the keys to keeps them: the
    window's last focused one, else the window itself if it wants them, else
    its first component that does. False when the server has not shown the
    window, or the framework has not handled its events, within `timeoutMs`;
    or when there is no X display. Message thread. */
bool activateWindow (juce::Component& window, int timeoutMs = 30000);

/** Runs the message loop until the framework has handled every event the X
    server sent it before the call: after a change the server announces (the
    keys taken by another program, a window shown or moved), the framework
    has seen it.

    The framework reads its X connection when data arrives on it. An event
    that one of its own requests has read in passing, with the answer, waits
    in its queue until more data comes, which a quiet window may never get:
    this sends the window harmless property changes until the events are
    handled. `window` is any component on the desktop. False when they were
    not handled within `timeoutMs`, or there is no X display. Message
    thread. */
bool deliverDisplayEvents (juce::Component& window, int timeoutMs = 30000);
} // namespace testsupport
