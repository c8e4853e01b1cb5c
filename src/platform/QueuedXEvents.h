#pragma once

#include <juce_events/juce_events.h>

namespace platform
{
/** Hands the X events that already wait in Xlib's queue to the framework's
    event handler, so that no press or release of the pointer waits there.

    The framework reads its X connection when the connection's socket becomes
    readable. Its own requests on the message thread read the socket too,
    between two wake-ups: the check for finished shared-memory paints at every
    repaint, pointer and focus queries. Whatever events the server had sent by
    then (a pointer press or release among them) go into Xlib's queue with the
    answer, and the socket is empty again; the framework then sees nothing to
    read, and the events wait until the next byte arrives on the socket — for
    seconds, or, with the pointer at rest over an idle window, for good. A key
    of the on-screen keyboard was then drawn down late, and a key let go went
    on sounding until the pointer moved again.

    `lookAtQueue` looks at Xlib's queue (without reading the socket) and, when
    events wait there, runs the framework's handler for the connection in a
    message of its own, as the framework does when the socket becomes
    readable. Its owner calls it often: on a wake-up the message thread has
    anyway (each frame of an open window), so that the look costs no wake-up
    of its own. Does nothing while the process has no X connection. Message
    thread only.
*/
class QueuedXEventDispatcher final : private juce::AsyncUpdater
{
public:
    QueuedXEventDispatcher() = default;
    ~QueuedXEventDispatcher() override;

    /** Asks for the hand-over when events wait in Xlib's queue. */
    void lookAtQueue();

private:
    /** The hand-over: not inside the timers' callback, so that whatever the
        events start (a modal loop among them) holds up no timer. */
    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE (QueuedXEventDispatcher)
};
} // namespace platform
