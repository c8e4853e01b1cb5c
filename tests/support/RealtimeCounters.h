#pragma once

#include <atomic>

/** Counts what an audio-thread path must never do: take memory from the heap
    or take a lock.

    JUCE's containers (a MidiBuffer's bytes among them) allocate with malloc
    and realloc, not operator new, and JUCE's CriticalSection and std::mutex
    both end in pthread_mutex_lock. RealtimeCounters.cpp therefore puts its own
    malloc, calloc, realloc, the aligned forms and pthread_mutex_lock in front
    of glibc's. An executable that compiles it counts at those points; it must
    be an executable of its own and is not built with a sanitizer, which brings
    its own allocator.
*/
namespace testsupport
{
/** Counts the allocations and mutex locks of the thread that made it, while
    it exists; other threads (a MIDI input, JUCE's timer thread) are free. */
class RealtimeCounter
{
public:
    RealtimeCounter();
    ~RealtimeCounter();

    RealtimeCounter (const RealtimeCounter&) = delete;
    RealtimeCounter& operator= (const RealtimeCounter&) = delete;

    long allocations() const;
    long locks() const;
};

/** Somewhere to keep a test allocation, so the compiler cannot drop it. */
inline std::atomic<void*> keptAllocation { nullptr };
}
