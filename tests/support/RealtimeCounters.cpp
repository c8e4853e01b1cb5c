/*
 * Counts the heap allocations and mutex locks of one thread while a RealtimeCounter exists, by
 * defining malloc, calloc, realloc, the aligned forms and pthread_mutex_lock so that each bumps a
 * shared counter before handing over to glibc. The constructor zeroes both counters and records
 * its own thread; the destructor only clears the flag, so the counts stay readable afterwards.
 */
#include "support/RealtimeCounters.h"

#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>

namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocationCount { 0 };
std::atomic<long> lockCount { 0 };
pthread_t countingThread {};

bool onCountingThread() noexcept
{
    // The flag is checked first, so no thread id is compared while nothing counts.
    return counting.load (std::memory_order_relaxed) && pthread_equal (pthread_self(), countingThread);
}

void countAllocation() noexcept
{
    if (onCountingThread())
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

namespace testsupport
{
RealtimeCounter::RealtimeCounter()
{
    // The state is shared, so a second counter restarts the counts and takes over the recorded
    // thread.
    allocationCount = 0;
    lockCount = 0;
    countingThread = pthread_self();
    counting = true;
}

// clang-format off
RealtimeCounter::~RealtimeCounter()    { counting = false; }
long RealtimeCounter::allocations() const { return allocationCount.load(); }
long RealtimeCounter::locks() const       { return lockCount.load(); }
}
// clang-format on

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
        // Two threads may both look it up at once; each finds the same function, so the unordered
        // store does no harm.
        lock = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        real.store (lock, std::memory_order_relaxed);
    }

    if (onCountingThread())
        lockCount.fetch_add (1, std::memory_order_relaxed);
    return lock (mutex);
}

void* malloc (std::size_t size) noexcept
{
    countAllocation();
    return __libc_malloc (size);
}
void* calloc (std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (count, size);
}
void* realloc (void* p, std::size_t size) noexcept
{
    // Every call counts once, whatever it does with the block.
    countAllocation();
    return __libc_realloc (p, size);
}
void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}
void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}
int posix_memalign (void** out, std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    *out = __libc_memalign (alignment, size);
    return *out != nullptr ? 0 : 12; // ENOMEM
}
}
