// The processor's real-time promise, checked: an audio block takes no memory
// from the heap and no lock, with device MIDI and on-screen keys both arriving.
//
// JUCE's containers (a MidiBuffer's bytes among them) take their memory with
// malloc and realloc, not operator new, so this executable counts at the C
// allocator itself: it puts its own malloc, calloc, realloc and the aligned
// forms in front of glibc's (operator new ends there too). It must therefore
// be an executable of its own, and is not built with a sanitizer, which
// brings its own allocator.
//
// It counts the locks the block's own thread takes the same way: JUCE's
// CriticalSection and std::mutex both end in pthread_mutex_lock, which is
// replaced here too (other threads, such as JUCE's timer thread, lock freely).

#include <gtest/gtest.h>

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"

#include "ProcessorFolders.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>

namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };
std::atomic<int*> escaped { nullptr };

void countAllocation() noexcept
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
}

std::atomic<long> locks { 0 };
std::atomic<bool> countingLocks { false };
pthread_t lockCountingThread {};

/** Counts every allocation, on any thread, while it exists. */
struct AllocationCounter
{
    AllocationCounter()  { allocations = 0; counting = true; }
    ~AllocationCounter() { counting = false; }
    long count() const   { return allocations.load(); }
};

/** Counts the mutex locks taken by the thread that made it, while it exists. */
struct LockCounter
{
    LockCounter()  { locks = 0; lockCountingThread = pthread_self(); countingLocks = true; }
    ~LockCounter() { countingLocks = false; }
    long count() const { return locks.load(); }
};
} // namespace

extern "C"
{
// glibc's own entry points, behind the public names replaced below.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    // glibc's own entry point, found once (glibc's internal locking, dlsym's
    // included, does not come through here).
    using Lock = int (*) (pthread_mutex_t*);
    static std::atomic<Lock> real { nullptr };
    auto lock = real.load (std::memory_order_relaxed);
    if (lock == nullptr)
    {
        lock = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        real.store (lock, std::memory_order_relaxed);
    }

    if (countingLocks.load (std::memory_order_relaxed) && pthread_equal (pthread_self(), lockCountingThread))
        locks.fetch_add (1, std::memory_order_relaxed);
    return lock (mutex);
}

void* malloc (std::size_t size) noexcept { countAllocation(); return __libc_malloc (size); }
void* calloc (std::size_t count, std::size_t size) noexcept { countAllocation(); return __libc_calloc (count, size); }
void* realloc (void* p, std::size_t size) noexcept { countAllocation(); return __libc_realloc (p, size); }
void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept { countAllocation(); return __libc_memalign (alignment, size); }
void* memalign (std::size_t alignment, std::size_t size) noexcept { countAllocation(); return __libc_memalign (alignment, size); }
int posix_memalign (void** out, std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    *out = __libc_memalign (alignment, size);
    return *out != nullptr ? 0 : 12; // ENOMEM
}
}

TEST (ProcessorRealtime, TheCountersSeeOperatorNewAGrowingMidiBufferAndALock)
{
    juce::MidiBuffer midi;
    long counted = 0;
    {
        AllocationCounter counter;
        auto* numbers = new int[100];
        escaped.store (numbers); // kept, so the pair is not optimised away
        delete[] numbers;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        counted = counter.count();
    }
    EXPECT_EQ (counted, 2);

    juce::CriticalSection section;
    long locked = 0;
    {
        LockCounter counter;
        const juce::ScopedLock lock (section);
        locked = counter.count();
    }
    EXPECT_EQ (locked, 1);
}

TEST (ProcessorRealtime, BlocksWithDeviceMidiWheelsAndOnScreenKeysNeitherAllocateNorLock)
{
    processortest::resetFolders();
    auto processor = createAnalogPluginProcessor();
    processor->prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> audio (2, 256);
    {
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi); // first block outside the count
    }

    long allocated = 0, locked = 0;
    int notesPlayed = 0;
    for (int block = 0; block < 64; ++block)
    {
        // The message thread's side, outside the count: keys on screen and
        // the poll that shows device notes.
        for (int key = 0; key < 4; ++key)
            processor->keyboardState.noteOn (1, 72 + (block + key) % 12, 0.9f);
        processor->keyboardState.noteOff (1, 72 + block % 12, 0.0f);
        if (block % 3 == 0)
            processor->keyboardState.allNotesOff (1);
        processor->handleAudioThreadRequests();

        // A fresh buffer each time, as tight as a host may hand it: adding
        // the on-screen keys to it would make it grow.
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (2, 40 + block % 24, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOff (2, 40 + (block + 12) % 24), 3);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, block * 100), 6);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block), 7);
        midi.addEvent (juce::MidiMessage::programChange (1, 0), 8);
        if (block % 8 == 7)
            midi.addEvent (juce::MidiMessage::allNotesOff (2), 5);

        // A device may send system-exclusive data between notes; a message
        // object built from it would live on the heap.
        const juce::uint8 sysex[32] {};
        midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 9);

        AllocationCounter counter;
        LockCounter lockCounter;
        processor->processBlock (audio, midi);
        allocated += counter.count();
        locked += lockCounter.count();
        notesPlayed += processor->midiDispatcher->heldNotes.size() > 0 ? 1 : 0;
    }

    EXPECT_EQ (allocated, 0);
    EXPECT_EQ (locked, 0);
    EXPECT_GT (notesPlayed, 0);
    EXPECT_EQ (processor->getKeyboardBridge().droppedMergeEvents(), 0);
}
