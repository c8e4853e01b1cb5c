#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

/** Threads that nobody joins, counted while they run so that a closing
    window can wait for them (see ClosingBound): at a quit, the exit destroys
    the framework's objects (the picture formats, the image cache) that such a
    thread may be using. */
namespace DetachedThreads
{
using Clock = std::chrono::steady_clock;

/** Waits until no thread started by runDetached runs, or until `deadline`.
    True when none runs. Any thread but such a thread itself. */
bool waitForAll (Clock::time_point deadline);

/** Bookkeeping of runDetached. */
void started();
void ended();
} // namespace DetachedThreads

/** Runs `work` on a thread of its own that nobody joins, or here when no
    thread can be started. `work` must own (share) everything it touches; the
    thread lets go of it (a moved-from `work` must hold nothing) before it
    counts as ended, so nothing of it is left to destroy once a wait has seen
    the thread end.

    Not the framework's self-deleting thread: that one can end and delete
    itself while the call that started it still holds the thread's own lock. */
template <typename Work>
void runDetached (Work work, const juce::String& threadName = {})
{
    DetachedThreads::started();

    try
    {
        std::thread ([name = threadName, work]() mutable {
            if (name.isNotEmpty())
                juce::Thread::setCurrentThreadName (name);

            name = {};

            {
                auto owned = std::move (work);
                owned();
            }

            DetachedThreads::ended();
        }).detach();
    }
    catch (const std::system_error&)
    {
        DetachedThreads::ended();
        work();
    }
}
