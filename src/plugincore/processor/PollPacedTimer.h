#pragma once

#include "plugincore/processor/MessageThreadPoll.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace KRPluginCore
{
/** Runs a timer's callbacks from the program's message-thread poll, at the
    interval the timer asks for, instead of on the timer's own schedule.

    Every running timer wakes the program whenever it is due. While a window
    is open the poll runs within the window's frames, so a timer paced by it
    costs no wake-up of its own. This is how the periodic checks of framework
    objects that keep their timer to themselves (the on-screen keyboard's key
    redraw, the tooltip window's hover check, the desktop's watch of the mouse
    for global mouse listeners, the parameter tree's flush) stop waking the
    program between frames; `privateTimerOf` reaches such a timer.

    Takes over a timer that is running when this object is made (one that is
    not is left alone): stops it, and starts it again at the interval it last
    asked for when this object ends. A callback runs with its timer running at
    its interval, as on its own schedule; one that starts its timer again
    chooses the interval to its next call. A timer its owner starts again
    between calls is taken back at the next poll, at the interval asked for. Calls come at the first poll at
    most `earlyMs` before they are due, so on a 60 Hz screen a 50 ms timer
    runs every third frame. The timer must outlive this object. Message
    thread only. */
class PollPacedTimer final
{
public:
    static constexpr int earlyMs = 4;

    explicit PollPacedTimer (juce::Timer& timer);
    ~PollPacedTimer();

private:
    void callWhenDue();

    juce::Timer& timer;
    int intervalMs = 0;
    juce::uint32 lastCallMs = 0;
    /** Null for a timer that was not running. */
    std::unique_ptr<PolledCall> polled;

    JUCE_DECLARE_NON_COPYABLE (PollPacedTimer)
};

/** The timer an object keeps as a private base class, as the framework's
    keyboard, tooltip window and parameter tree do. (A C-style cast is the one
    cast the language lets reach an inaccessible base.) */
template <typename Owner>
juce::Timer& privateTimerOf (Owner& owner)
{
    return (juce::Timer&) owner;
}
} // namespace KRPluginCore
