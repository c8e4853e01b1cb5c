// The engine's real-time promise, checked: nothing on the render path may take
// memory from the heap or take a lock.
//
// The counting itself is in tests/support/RealtimeCounters; it replaces the C
// allocator, so this is an executable of its own (not with the other engine
// tests).

#include <gtest/gtest.h>

#include "EngineRendering.h"

#include "support/RealtimeCounters.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

using namespace engine_rendering;
using testsupport::RealtimeCounter;

TEST (EngineRealtime, TheCountersSeeAVectorsAllocationAndALock)
{
    long allocated = 0, locked = 0;
    {
        RealtimeCounter counter;
        std::vector<int> numbers (100, 3);
        testsupport::keptAllocation.store (numbers.data()); // kept, so the allocation is not optimised away
        std::mutex mutex;
        const std::scoped_lock lock (mutex);
        allocated = counter.allocations();
        locked = counter.locks();
    }
    EXPECT_EQ (allocated, 1);
    EXPECT_EQ (locked, 1);
}

TEST (EngineRealtime, RenderingThirtyTwoBusyVoicesNeitherAllocatesNorLocksAtAnyRateOrCallSize)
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

            RealtimeCounter counter;
            const int total = static_cast<int> (rate);
            const int step = total / 40;
            int nextEvent = 0, event = 0;
            for (int s = 0; s < total; s += callSize)
            {
                // Twelve unison notes: eight fill all 32 voices, the rest steal;
                // then keys go up, short notes come (each released as soon as
                // pressed, so its release waits a block), parameters move and
                // the engine is reset.
                for (; nextEvent <= s; nextEvent += step, ++event)
                {
                    if (event < 12)
                        engine->noteOn (0, static_cast<char> (40 + 3 * event), 100);
                    else if (event < 30)
                        engine->noteOff (0, static_cast<char> (40 + 3 * (event - 12)));
                    else if (event < 33)
                    {
                        engine->noteOn (0, static_cast<char> (60 + event), 127);
                        engine->noteOff (0, static_cast<char> (60 + event));
                    }

                    engine->setParameterUnmapped (AnalogParam::filter1Frequency, static_cast<float> (event % 10) / 10.0f);
                    if (event == 33)
                        engine->allSoundOff();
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

            EXPECT_EQ (counter.allocations(), 0) << rate << " Hz, calls of " << callSize;
            EXPECT_EQ (counter.locks(), 0) << rate << " Hz, calls of " << callSize;
            EXPECT_TRUE (finite);
            EXPECT_EQ (mostBusyVoices, Analog::numVoices) << "every voice was busy at some point";
        }
    }
}
