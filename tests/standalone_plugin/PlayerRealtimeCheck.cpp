// The standalone host's real-time promise, checked: the holder's block path
// (muting, player, processor) takes no memory from the heap and no lock on the
// audio thread while device MIDI arrives from another thread.
//
// JUCE's containers take their memory with malloc and realloc, so this
// executable counts at the C allocator: it puts its own malloc, calloc,
// realloc and the aligned forms in front of glibc's, and its own
// pthread_mutex_lock (where JUCE's CriticalSection and std::mutex end). It
// counts only on the thread that plays the blocks, so the MIDI thread and
// JUCE's own threads may lock and allocate freely. It must be an executable of
// its own and is not built with a sanitizer, which brings its own allocator.

#include "HolderTestFixture.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>
#include <thread>

namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };
std::atomic<long> locks { 0 };
pthread_t countingThread {};
std::atomic<int*> escaped { nullptr };

bool onCountingThread() noexcept
{
    return counting.load (std::memory_order_relaxed) && pthread_equal (pthread_self(), countingThread);
}

void countAllocation() noexcept
{
    if (onCountingThread())
        allocations.fetch_add (1, std::memory_order_relaxed);
}

/** Counts the allocations and mutex locks of the thread that made it, while it exists. */
struct Counter
{
    Counter()  { allocations = 0; locks = 0; countingThread = pthread_self(); counting = true; }
    ~Counter() { counting = false; }
};
} // namespace

extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    using Lock = int (*) (pthread_mutex_t*);
    static std::atomic<Lock> real { nullptr };
    auto lock = real.load (std::memory_order_relaxed);
    if (lock == nullptr)
    {
        lock = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        real.store (lock, std::memory_order_relaxed);
    }

    if (onCountingThread())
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

using testsupport::HolderTest;

TEST (PlayerRealtime, TheCountersSeeAnAllocationAndALockOnTheCountingThread)
{
    long allocated = 0, locked = 0;
    {
        Counter counter;
        auto* numbers = new int[100];
        escaped.store (numbers);
        delete[] numbers;
        const juce::CriticalSection section;
        const juce::ScopedLock lock (section);
        allocated = allocations.load();
        locked = locks.load();
    }
    EXPECT_EQ (allocated, 1);
    EXPECT_EQ (locked, 1);
}

TEST_F (HolderTest, PlaysBlocksWithoutAllocatingOrLockingWhileDeviceMidiArrivesFromAnotherThread)
{
    startHolder (2, { KRStandalonePluginHolder::PluginInOuts { 2, 2 } });
    holder->getMuteInputValue() = false;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    juce::AudioBuffer<float> input (2, 512), output (2, 512);
    input.clear();
    const auto block = [&]
    {
        holder->audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2,
                                                  output.getArrayOfWritePointers(), 2, 512, {});
    };
    block(); // the recording processor writes down its first block, outside the count

    std::atomic<bool> playing { true };
    std::atomic<int> sent { 0 };
    std::thread midiInput ([&]
    {
        while (playing)
        {
            auto note = juce::MidiMessage::noteOn (1, 60 + sent % 12, (juce::uint8) 100);
            note.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
            holder->getPlayer().handleIncomingMidiMessage (nullptr, note);
            ++sent;
            std::this_thread::sleep_for (std::chrono::microseconds (50));
        }
    });

    long allocated = 0, locked = 0;
    for (int i = 0; i < 200; ++i)
    {
        {
            Counter counter;
            block();
            allocated += allocations.load();
            locked += locks.load();
        }
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    playing = false;
    midiInput.join();

    EXPECT_EQ (allocated, 0);
    EXPECT_EQ (locked, 0);
    EXPECT_GT (sent.load(), 0);
    EXPECT_GT (processor->midiEvents, 0);
}
