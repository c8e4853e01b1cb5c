/*
 * Stress-tests Analog with one thread rendering 32-sample blocks at 48000 Hz while the main thread
 * sends 3000 rounds of notes, parameter writes, controller changes and periodic resets. The test
 * then waits until a further tenth of a second has been rendered and checks that every sample was
 * finite.
 */
#include <gtest/gtest.h>

#include "EngineRendering.h"
#include "support/WaitUntil.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace engine_rendering;

// Written to be run under ThreadSanitizer too: the message thread's notes,
// resets, parameter and controller writes meet the audio thread's render
// only through atomics and the engine's lock-free command queue.
TEST (AnalogThreading, TheMessageThreadMayPlayResetAndMoveParametersWhileTheAudioThreadRenders)
{
    auto engine = makeEngine (48000.0f);
    set (*engine, AnalogParam::unisonEnabled, 1.0f);
    set (*engine, AnalogParam::filter2Enabled, 1.0f);
    std::atomic<bool> rendering { true };
    std::atomic<long> samplesRendered { 0 };
    // Only the audio thread writes this, and it is read after join, which orders the accesses.
    bool finite = true;

    std::thread audio ([&] {
        float left[32], right[32];
        while (rendering.load())
        {
            engine->process (left, right, 32, 120.0, 0.0);
            for (int i = 0; i < 32; ++i)
                finite = finite && std::isfinite (left[i]) && std::isfinite (right[i]);
            samplesRendered += 32;
        }
    });

    for (int step = 0; step < 3000; ++step)
    {
        // Notes cycle over keys 36 to 83; every seventh step releases a key from the same range.
        const auto note = static_cast<char> (36 + step % 48);
        engine->noteOn (0, note, 100);
        engine->setParameterUnmapped (AnalogParam::filter1Frequency, static_cast<float> (step % 101) / 100.0f);
        // Alternates unisonVoices between the two ends of its normalised range.
        engine->setParameterUnmapped (AnalogParam::unisonVoices, static_cast<float> (step % 2));
        engine->setParameterValue (AnalogParam::filter2Mode, static_cast<float> (1 + step % 10));
        engine->setPitchBendSemitones (static_cast<float> (step % 5) - 2.0f);
        engine->setModWheelAmount (static_cast<float> (step % 3) * 0.5f);
        if (step % 7 == 0)
            engine->noteOff (0, static_cast<char> (36 + (step / 2) % 48));
        if (step % 500 == 0)
            engine->reset();
        if (step % 50 == 0)
            std::this_thread::yield();
    }

    // Let the render catch up with everything sent, then stop it.
    const long target = samplesRendered.load() + 48000 / 10;
    // caughtUp is false if waitUntil gives up before the target is reached.
    const auto caughtUp = testsupport::waitUntil ([&] { return samplesRendered.load() >= target; });

    // Stops the loop and joins before finite is read.
    rendering = false;
    audio.join();

    ASSERT_TRUE (caughtUp) << "the render thread stopped before rendering a tenth of a second more";
    EXPECT_TRUE (finite);
}
