#pragma once

#include <juce_core/juce_core.h>

#include <system_error>
#include <thread>
#include <utility>

/** Runs `work` on a thread of its own that nobody joins, or here when no
    thread can be started. `work` must own (share) everything it touches.

    Not the framework's self-deleting thread: that one can end and delete
    itself while the call that started it still holds the thread's own lock. */
template <typename Work>
void runDetached (Work work, const juce::String& threadName = {})
{
    try
    {
        std::thread ([threadName, work]() mutable {
            if (threadName.isNotEmpty())
                juce::Thread::setCurrentThreadName (threadName);
            work();
        }).detach();
    }
    catch (const std::system_error&)
    {
        work();
    }
}
