/*
 * Renders notes through a whole Analog engine and checks the sound. It checks pitch to within a
 * cent, sample-identical output at 44100 and 48000 Hz whatever the call size, and a continuous
 * converted stream at 48000 Hz. It also checks that unison voices enter by their delay and that
 * -80 dB is silent. All sound off must fade every voice in about 3 ms, and a note sent during the
 * fade must still find a voice. playScript and useBusyPatch give a script of events and a patch
 * that draws random numbers, so any dependence on how calls are sliced shows in the output.
 */
#include <gtest/gtest.h>

#include "EngineRendering.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

using namespace engine_rendering;

namespace
{
/** A chord, a later note and a release, with LFOs and noise drawing random
    numbers: everything that could depend on how the host slices its calls. */
void playScript (Analog& engine, int sample)
{
    // All three event times (0, 9600 and 22400) are multiples of 32, so they fall on a call start
    // for each call size the 44100 Hz test uses.
    if (sample == 0)
    {
        engine.noteOn (0, 60, 100);
        engine.noteOn (0, 64, 80);
    }
    else if (sample == 32 * 300)
    {
        engine.noteOn (0, 67, 120);
    }
    else if (sample == 32 * 700)
    {
        engine.noteOff (0, 60);
        // A parameter change mid-note, so the output also depends on when the change is taken up.
        engine.setParameterValue (AnalogParam::filter1Frequency, 900.0f);
    }
}

void useBusyPatch (Analog& engine)
{
    // Noise and a sample-and-hold LFO 1 that moves oscillator 1's pitch draw random numbers, so
    // any change in how often or when they are drawn changes the output.
    set (engine, AnalogParam::noiseEnabled, 1.0f);
    set (engine, AnalogParam::lfo1Enabled, 1.0f);
    set (engine, AnalogParam::lfo1Waveform, 4.0f); // sample and hold
    set (engine, AnalogParam::osc1PitchModLFO1, 0.1f);
    set (engine, AnalogParam::keyboardError, 50.0f);
    set (engine, AnalogParam::filter1Frequency, 3000.0f);
}
}

TEST (AnalogSound, NotesAreInTuneThroughTheWholeEngineAt44100)
{
    // clang-format off
    struct Case { int note; double hz; };
    for (const auto c : { Case { 45, 110.0 }, Case { 57, 220.0 }, Case { 69, 440.0 }, Case { 81, 880.0 } })
    {
        auto engine = makeEngine (44100.0f);
        useSinePatch (*engine);
        // The note starts at sample 0, and one second is rendered in 32-sample calls.
        const auto out = render (*engine, 44100, 32, [&] (int s) { if (s == 0) engine->noteOn (0, static_cast<char> (c.note), 100); });
        // clang-format on

        ASSERT_GT (std::abs (out.left[30000]) + std::abs (out.left[30010]), 0.0f) << "the note sounds";
        // Measured from sample 4410, 0.1 s in. The error in cents is 1200*log2(measured/expected),
        // so 1 cent is a ratio of about 1.00058.
        const double measured = measureFrequency (out.left, 4410, 44100.0);
        const double cents = 1200.0 * std::log2 (measured / c.hz);
        EXPECT_NEAR (cents, 0.0, 1.0) << "note " << c.note << " measured " << measured << " Hz";
    }
}

TEST (AnalogSound, CallsOf32_16_8And1SamplesGiveIdenticalOutputAt44100)
{
    constexpr int total = 32 * 1000;
    Stereo reference;

    for (const int callSize : { 32, 16, 8, 1 })
    {
        auto engine = makeEngine (44100.0f);
        useBusyPatch (*engine);
        // Each call size renders the same 32000 samples with a fresh engine, the same patch and
        // the same script.
        const auto out = render (*engine, total, callSize, [&] (int s) { playScript (*engine, s); });

        if (callSize == 32)
        {
            reference = out;
            ASSERT_GT (*std::max_element (out.left.begin(), out.left.end()), 0.01f) << "the script sounds";
            continue;
        }

        // EXPECT_EQ on the vectors compares every sample exactly, so any shift in block seams or
        // random draws fails.
        EXPECT_EQ (out.left, reference.left) << "calls of " << callSize;
        EXPECT_EQ (out.right, reference.right) << "calls of " << callSize;
    }
}

TEST (AnalogSound, At48000TheConvertedStreamIsContinuousAndIndependentOfCallSizes)
{
    constexpr int total = 48000;
    const auto play = [] (int callSize) {
        // A fresh engine for each run, so the runs differ only in call size.
        auto engine = makeEngine (48000.0f);
        useSinePatch (*engine);
        return render (*engine, total, callSize, [&] (int s) { if (s == 0) engine->noteOn (0, 69, 100); });
    };

    const auto out = play (32);
    // The peak after the first 4800 samples (0.1 s) is taken as the amplitude, leaving out the
    // onset.
    const float amplitude = *std::max_element (out.left.begin() + 4800, out.left.end());
    ASSERT_GT (amplitude, 0.01f);

    // A 440 Hz sine moves at most 2*pi*440/48000 of its amplitude per sample;
    // a dropped or repeated sample at a block seam would jump further.
    float largestStep = 0.0f;
    for (std::size_t i = 4801; i < out.left.size(); ++i)
        largestStep = std::max (largestStep, std::abs (out.left[i] - out.left[i - 1]));
    // 2*pi*440/48000 ≈ 0.0576, so with the 5 % margin no step may exceed about 0.0605 times the
    // amplitude.
    EXPECT_LT (largestStep, amplitude * 2.0f * 3.1415927f * 440.0f / 48000.0f * 1.05f);

    EXPECT_NEAR (measureFrequency (out.left, 4800, 48000.0), 440.0, 0.3);

    // Call sizes 7 and 33 do not divide the 32-sample block or its 34.8-sample output, and 1 is
    // the extreme case. Each must still reproduce the 32-sample run exactly.
    for (const int callSize : { 7, 33, 1 })
        EXPECT_EQ (play (callSize).left, out.left) << "calls of " << callSize;
}

TEST (AnalogSound, UnisonVoicesEnterOneAfterAnotherByTheirDelay)
{
    auto engine = makeEngine (44100.0f);
    set (*engine, AnalogParam::unisonEnabled, 1.0f);
    set (*engine, AnalogParam::unisonVoices, 4.0f);
    set (*engine, AnalogParam::unisonDelay, 10.0f);

    // Voices 0..3 carry unison indices -3, -1, 1, 3: their amplifiers wait
    // 20, 0, 10 and 30 ms.
    const auto entered = [&] {
        // Character v is 1 once voice v's amplifier 1 envelope is past its delay stage, so the
        // string reads voices 0 to 3 from left to right.
        std::string text;
        for (int v = 0; v < 4; ++v)
            text += engine->getVoice (v).getAmp1Env().getStage() > analog::Env::delay ? '1' : '0';
        return text;
    };

    engine->noteOn (0, 60, 100);
    // 224 samples ≈ 5.1 ms: only voice 1, which has no wait, has entered.
    render (*engine, 32 * 7, 32); // ~5 ms
    EXPECT_EQ (entered(), "0100");
    // 672 samples ≈ 15.2 ms: voice 2's 10 ms wait is over.
    render (*engine, 32 * 14, 32); // ~15 ms
    EXPECT_EQ (entered(), "0110");
    // 1120 samples ≈ 25.4 ms: voice 0's 20 ms wait is over.
    render (*engine, 32 * 14, 32); // ~25 ms
    EXPECT_EQ (entered(), "1110");
    // 1568 samples ≈ 35.6 ms: voice 3's 30 ms wait is over too.
    render (*engine, 32 * 14, 32); // ~35 ms
    EXPECT_EQ (entered(), "1111");
}

TEST (AnalogSound, MasterVolumeAtMinus80IsSilentOnceTheGainHasDecayed)
{
    auto engine = makeEngine (44100.0f);
    set (*engine, AnalogParam::masterVolume, -80.0f);
    // The volume is set before the first render, so the early output is what the gain lets through
    // while it decays toward the -80 dB target.
    const auto out = render (*engine, 2 * 44100, 32, [&] (int s) { if (s == 0) engine->noteOn (0, 60, 127); });

    float tail = 0.0f;
    // 66150 is 1.5 s into the 2 s render.
    for (std::size_t i = 66150; i < out.left.size(); ++i) // after 30 time constants
        tail = std::max (tail, std::abs (out.left[i]));
    EXPECT_LT (tail, 1e-6f);
}

// All sound off stops every voice within about 3 ms, fading rather than
// cutting (a cut clicks), whichever thread sends it. A note sent during the
// fade takes a fading voice over from its level, so it neither waits for the
// fade nor makes the output jump.
TEST (AnalogSound, AllSoundOffFadesEveryVoiceOutInAboutThreeMillisecondsAndLaterNotesStillPlay)
{
    // Largest absolute difference between neighbouring samples over [from, to); a click shows as a
    // large one.
    const auto largestStep = [] (const std::vector<float>& x, int from, int to) {
        float step = 0.0f;
        for (int i = from + 1; i < to; ++i)
            step = std::max (step, std::abs (x[(size_t) i] - x[(size_t) (i - 1)]));
        return step;
    };

    constexpr int fadeStart = 138 * 32; // 0.1 s, at an engine block
    // The render runs 4410 samples (0.1 s) past the start of the fade.
    constexpr int total = fadeStart + 4410;
    // Two 32-sample blocks into the fade, well before it ends about 132 samples in.
    constexpr int lateNoteAt = fadeStart + 64;

    for (const bool fromRenderThread : { true, false })
    {
        for (const bool lateNote : { false, true })
        {
            // Runs the call inline on the rendering thread, or on another thread that is joined at
            // once. Either way the command is sent before the next render call.
            const auto send = [&] (const std::function<void()>& call) {
                if (fromRenderThread)
                    call();
                else
                    std::thread (call).join();
            };

            // Four voices, all sounding: the late note has to take a fading one.
            auto engine = makeEngine (44100.0f);
            useSinePatch (*engine);
            set (*engine, AnalogParam::voices, 4.0f);
            const auto out = render (*engine, total, 32, [&] (int s) {
                if (s == 0)
                    for (const auto note : { 48, 55, 60, 64 })
                        engine->noteOn (0, static_cast<char> (note), 100);
                if (s == fadeStart)
                    send ([&] { engine->allSoundOff(); });
                if (lateNote && s == lateNoteAt)
                    send ([&] { engine->noteOn (0, 100, 100); });
            });

            const auto name = std::string (fromRenderThread ? "render thread" : "another thread") + (lateNote ? ", a note during the fade" : "");
            // The reference step and level come from the 2205 samples (50 ms) before the fade.
            const auto ownStep = largestStep (out.left, fadeStart - 2205, fadeStart);
            const auto level = *std::max_element (out.left.begin() + fadeStart - 2205, out.left.begin() + fadeStart);
            ASSERT_GT (level, 0.05f) << name;
            // From the sample before the fade to the late note, no step may exceed the chord's own
            // largest step by more than 2 % of its level.
            EXPECT_LE (largestStep (out.left, fadeStart - 1, lateNoteAt), ownStep + level / 50.0f) << name;

            // Scans back from the end to the last non-zero sample.
            int lastSound = total - 1;
            while (lastSound > 0 && out.left[(size_t) lastSound] == 0.0f)
                --lastSound;

            if (! lateNote)
            {
                // At 44.1 samples per ms, 88 samples is about 2 ms and 132 about 3 ms.
                EXPECT_GT (lastSound - fadeStart, 88) << name << ": faded over more than 2 ms";
                EXPECT_LT (lastSound - fadeStart, 132 + 32) << name << ": silent after 3 ms and a block";
                for (int v = 0; v < Analog::numVoices; ++v)
                    EXPECT_TRUE (engine->getVoice (v).isFree()) << name << ", voice " << v;
            }
            else
            {
                // With a late note the output still sounds at the last sample, and exactly one
                // voice must hold note 100.
                EXPECT_EQ (lastSound, total - 1) << name << ": the late note sounds";
                int playingTheLateNote = 0;
                for (int v = 0; v < Analog::numVoices; ++v)
                    playingTheLateNote += ! engine->getVoice (v).isFree() && engine->getVoice (v).getPlayingNote() == 100 ? 1 : 0;
                EXPECT_EQ (playingTheLateNote, 1) << name;
            }
        }
    }
}
