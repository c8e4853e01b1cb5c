// The engine's real-time promise, checked: nothing on the render path may take
// memory from the heap. This executable replaces the global allocation
// functions with counting ones, so it is built on its own (not with the other
// engine tests).

#include <gtest/gtest.h>

#include "EngineRendering.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };

void* countedAllocation (std::size_t size, std::size_t alignment = 0)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);

    if (size == 0)
        size = 1;

    void* p = alignment > alignof (std::max_align_t)
                ? std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc (size);
    return p;
}

// Kept out of line so the compiler does not pair the replaced operator new
// with std::free and warn about a mismatch that is in fact our own pairing.
[[gnu::noinline]] void release (void* p) noexcept
{
    std::free (p);
}

/** Counts every allocation made between construction and `count()`. */
class AllocationCounter
{
public:
    // clang-format off
    AllocationCounter()  { allocations = 0; counting = true; }
    ~AllocationCounter() { counting = false; }
    long count() const   { return allocations.load(); }
    // clang-format on
};
}

void* operator new (std::size_t size)
{
    if (void* p = countedAllocation (size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation (size); }
void* operator new (std::size_t size, std::align_val_t a)
{
    if (void* p = countedAllocation (size, static_cast<std::size_t> (a)))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size, std::align_val_t a) { return operator new (size, a); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }

using namespace engine_rendering;

TEST (EngineRealtime, TheCounterSeesAnAllocation)
{
    AllocationCounter counter;
    std::vector<int> numbers (100, 3);
    EXPECT_EQ (counter.count(), 1);
    EXPECT_EQ (numbers[99], 3);
}

TEST (EngineRealtime, RenderingThirtyTwoBusyVoicesAllocatesNothingAtAnyRateOrCallSize)
{
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f, 22050.0f })
    {
        for (const int callSize : { 32, 13, 1 })
        {
            auto engine = makeEngine (rate);
            useHeavyPatch (*engine, true);
            set (*engine, AnalogParam::unisonEnabled, 1.0f);
            set (*engine, AnalogParam::unisonVoices, 4.0f);
            set (*engine, AnalogParam::lfo1Sync, 1.0f);
            std::vector<float> left (64), right (64);
            bool finite = true;
            int mostBusyVoices = 0;

            AllocationCounter counter;
            const int total = static_cast<int> (rate);
            const int step = total / 40;
            int nextEvent = 0, event = 0;
            for (int s = 0; s < total; s += callSize)
            {
                // Twelve unison notes: eight fill all 32 voices, the rest steal;
                // then keys go up, parameters move and the engine is reset.
                for (; nextEvent <= s; nextEvent += step, ++event)
                {
                    if (event < 12)
                        engine->noteOn (0, static_cast<char> (40 + 3 * event), 100);
                    else if (event < 30)
                        engine->noteOff (0, static_cast<char> (40 + 3 * (event - 12)));

                    engine->setParameterUnmapped (AnalogParam::filter1Frequency, static_cast<float> (event % 10) / 10.0f);
                    if (event == 36)
                        engine->reset();
                }

                engine->process (left.data(), right.data(), callSize, 133.0, 0.0);
                finite = finite && std::isfinite (left[0]) && std::isfinite (right[0]);

                int busy = 0;
                for (int v = 0; v < Analog::numVoices; ++v)
                    busy += engine->getVoice (v).isFree() ? 0 : 1;
                mostBusyVoices = std::max (mostBusyVoices, busy);
            }

            EXPECT_EQ (counter.count(), 0) << rate << " Hz, calls of " << callSize;
            EXPECT_TRUE (finite);
            EXPECT_EQ (mostBusyVoices, Analog::numVoices) << "every voice was busy at some point";
        }
    }
}
