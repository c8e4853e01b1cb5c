#pragma once

#include "rui_components/DetachedThread.h"

#include <optional>

/** One time bound for all that a closing window waits for on background
    threads: its controls' picture loaders (each of which alone would wait up
    to PictureLoader::defaultStopTimeoutMs, and a window holds some 180
    controls) and, once its last part has gone, every picture decode still
    running on a detached thread, so that none outlives a quit.

    Made with the window and declared before everything it bounds, so that
    it ends last; `start` begins the close. From then on every wait for a
    loader ends by the bound's deadline; when the bound itself ends, it waits
    for the detached threads until that same deadline. A thread still running
    then (held up by storage that does not answer) is left to end alone.
    Message thread only. */
class ClosingBound
{
public:
    ClosingBound() = default;
    ~ClosingBound();

    /** From now on, every wait ends `timeoutMs` from now at the latest. */
    void start (int timeoutMs);

    /** `deadline`, or the deadline of a started bound when that is sooner. */
    static DetachedThreads::Clock::time_point limit (DetachedThreads::Clock::time_point deadline);

private:
    std::optional<DetachedThreads::Clock::time_point> deadline, outerDeadline;

    JUCE_DECLARE_NON_COPYABLE (ClosingBound)
};
