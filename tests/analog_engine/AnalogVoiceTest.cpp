/*
 * Tests AnalogVoice on its own. VoiceRig gives one voice its own parameter table and renders it in
 * 32-sample blocks as the engine does, taking the table's changes once per block before process
 * and keeping the block inputs fixed. The tests cover when a voice counts as free, steal fades,
 * pitch, level, routing through the filters, unison onset delay, finite output with parameters at
 * their extremes, glide and vibrato. measuredFrequency and peak read the left and right samples
 * that render appends.
 */
#include <gtest/gtest.h>

#include "support/SanitizerBuild.h"

#include "analog_engine/AnalogParameterTable.h"
#include "analog_engine/AnalogVoice.h"
#include "analog_engine/FastMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace P = AnalogParam;

namespace
{
// Block size and rate match the engine's 44100 Hz blocks; measuredFrequency also assumes this
// rate.
constexpr int voiceBlock = 32;
constexpr double engineRate = 44100.0;

/** One voice on its own parameter table, driven block by block as the engine
    drives it: flags taken once per block, fixed LFO/envelope inputs. */
struct VoiceRig
{
    AnalogParameterTable parameters;
    // Filled by takeChanges at each block and read by the voice through inputs.changed.
    AnalogParameterTable::ChangeFlags flags {};
    AnalogVoice voice;
    // Tests set fields such as modWheelAmount or the LFO rates directly, and they stay the same
    // for every block.
    VoiceBlockInputs inputs;
    std::vector<float> left, right;

    VoiceRig()
    {
        voice.setParameterTable (&parameters);
        voice.setSampleRate();
        voice.reset (1, 1, 1);
        // Points the inputs at the flags that render refreshes each block.
        inputs.changed = &flags;
    }

    // Writes go straight to the table; the voice only sees them once render takes the changes at
    // the next block.
    void set (int index, float value) { parameters.setValue (index, value); }

    /** A plain sine on oscillator 1 into amplifier 1 at 0 dB, held at full
        sustain: every other source, filter and modulation off. */
    void plainSine()
    {
        set (P::osc1Waveform, 1.0f);
        set (P::osc1Level, 0.0f);
        set (P::osc1F1F2, 0.0f);
        set (P::osc2Enabled, 0.0f);
        set (P::noiseEnabled, 0.0f);
        set (P::filter1Enabled, 0.0f);
        set (P::filter2Enabled, 0.0f);
        set (P::amp1Enabled, 1.0f);
        set (P::amp1Level, 0.0f);
        set (P::amp1Attack, 5.0f);
        set (P::amp1Sustain, 1.0f);
        set (P::amp1Release, 5.0f);
        set (P::amp2Enabled, 0.0f);
        set (P::keyboardError, 0.0f);
    }

    void noteOn (int note, int velocity = 64, int unisonIndex = 0)
    {
        voice.noteOn (static_cast<char> (note), static_cast<char> (velocity), static_cast<char> (unisonIndex), 0, nullptr, 1);
    }

    /** Renders `blocks` blocks (skipping none: the caller checks isFree when it
        matters) and appends them to left/right. */
    void render (int blocks)
    {
        float l[voiceBlock], r[voiceBlock];
        for (int b = 0; b < blocks; ++b)
        {
            // Taking the changes before process gives a write made between blocks effect from the
            // next block on.
            parameters.takeChanges (flags);
            voice.process (l, r, inputs);
            left.insert (left.end(), l, l + voiceBlock);
            right.insert (right.end(), r, r + voiceBlock);
        }
    }

    /** Renders like the engine: only while the voice is not free. Returns the
        number of blocks rendered, at most `maxBlocks`. */
    int renderWhileSounding (int maxBlocks)
    {
        int n = 0;
        // Stops after the first block that leaves the voice free; a release that never ends stops
        // at maxBlocks.
        while (n < maxBlocks && ! voice.isFree())
        {
            render (1);
            ++n;
        }
        return n;
    }
};

/** Frequency of a periodic signal from its rising zero crossings (linearly
    interpolated), over samples [from, end). */
double measuredFrequency (const std::vector<float>& x, size_t from)
{
    // first and last are interpolated crossing times in samples. crossings counts only the
    // crossings after the first, so it is the number of whole periods between first and last.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Linear interpolation between samples i-1 and i. With x[i-1] = -0.2 and x[i] = 0.6,
            // the zero lies a quarter of the way along, at i-0.75.
            const double t = double (i - 1) + double (x[i - 1]) / double (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    // 10 periods over 1002.27 samples give 10*44100/1002.27 ≈ 440 Hz. Fewer than two crossings
    // give 0.
    return crossings > 0 ? crossings * engineRate / (last - first) : 0.0;
}

float peak (const std::vector<float>& x, size_t from, size_t to)
{
    float p = 0.0f;
    // Clamped to the vector's end, so a range running past it is cut short.
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}
}

//==============================================================================
TEST (AnalogVoice, IsFreeFollowsTheEnabledAmplifiersAndTheirEnvelopes)
{
    struct Case
    {
        const char* what;
        float amp1Enabled, amp2Enabled;
        float amp1Free, amp1Loop, sustainTime;
        bool play, release;
        int blocks;
        bool expectFree;
    };

    // clang-format off
    const Case cases[] {
        { "a voice that never played",                      1, 1, 0, 1, 1000, false, false, 0,   true },
        { "both amplifiers off, right after a note-on",      0, 0, 0, 1, 1000, true,  false, 0,   true },
        { "a note-on before its first block",                1, 0, 0, 1, 1000, true,  false, 0,   false },
        { "a held note",                                     1, 0, 0, 1, 1000, true,  false, 20,  false },
        { "a held note on amplifier 2 alone",                0, 1, 0, 1, 1000, true,  false, 20,  false },
        { "a released note, release still running",          1, 0, 0, 1, 1000, true,  true,  2,   false },
        { "a released note after its release",               1, 0, 0, 1, 1000, true,  true,  200, true },
        // A held key keeps its voice when its amplifier has run out, or the
        // allocator would hand the held note new voices at the next key event.
        { "a held note whose sustain time has run out",      1, 0, 0, 1, 0.1f, true,  false, 400, false },
        { "a held free-running one-shot that finished",      1, 0, 1, 1, 1000, true,  false, 400, false },
        // A free-running one-shot envelope keeps its gate open after the key is
        // up; once it has finished, the voice must be free all the same.
        { "a released free-running one-shot that finished",  1, 0, 1, 1, 1000, true,  true,  400, true },
        { "a free-running loop still looping",               1, 0, 1, 2, 1000, true,  true,  400, false },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        VoiceRig rig;
        rig.plainSine();
        rig.set (P::amp1Enabled, c.amp1Enabled);
        rig.set (P::amp2Enabled, c.amp2Enabled);
        // plainSine sets no release for amplifier 2, so it is given the same 5 as amplifier 1 for
        // the cases that use it.
        rig.set (P::amp2Release, 5.0f);
        for (int amp : { 0, 1 })
        {
            // The case's free-running and loop values go to both amplifiers, not just amplifier 1,
            // along with a decay of 50, sustain 0.5 and the case's sustain time.
            rig.set (amp == 0 ? P::amp1Free : P::amp2Free, c.amp1Free);
            rig.set (amp == 0 ? P::amp1Loop : P::amp2Loop, c.amp1Loop);
            rig.set (amp == 0 ? P::amp1Decay : P::amp2Decay, 50.0f);
            rig.set (amp == 0 ? P::amp1Sustain : P::amp2Sustain, 0.5f);
            rig.set (amp == 0 ? P::amp1SustainTime : P::amp2SustainTime, c.sustainTime);
        }

        if (c.play)
        {
            rig.noteOn (60);
            // Released cases first play 10 blocks, so the envelope is under way before noteOff;
            // c.blocks more blocks follow.
            if (c.release)
            {
                rig.render (10);
                rig.voice.noteOff();
            }
            // With zero blocks, isFree is read straight after noteOn, before any rendering.
            rig.render (c.blocks);
        }

        EXPECT_EQ (rig.voice.isFree(), c.expectFree);
    }
}

TEST (AnalogVoice, AStolenVoiceFadesTheOldNoteOutWithin45SamplesThenStartsTheNewOne)
{
    VoiceRig rig;
    rig.plainSine();
    rig.noteOn (69);
    // 40 blocks (1280 samples) bring note 69 up to full level, checked over the last 10 blocks.
    rig.render (40);
    ASSERT_GT (peak (rig.left, rig.left.size() - 320, rig.left.size()), 0.5f);

    // A note-on on a sounding voice is a steal: the voice keeps playing 69 and fades it out rather
    // than switching at once.
    rig.noteOn (81);
    EXPECT_EQ (rig.voice.getPlayingNote(), 69) << "the old note keeps sounding while it fades";
    EXPECT_FALSE (rig.voice.isFree());

    const size_t stealAt = rig.left.size();
    rig.render (1);
    // After one block the fade is still running, and note 69 is still playing.
    EXPECT_EQ (rig.voice.getPlayingNote(), 69);
    EXPECT_GT (rig.voice.getStealFade(), 0.0f);
    // The first 10 samples after the steal still carry the old note above 0.3, so the fade starts
    // from the note's level.
    EXPECT_GT (peak (rig.left, stealAt, stealAt + 10), 0.3f) << "no cut at the steal";

    rig.render (1);
    EXPECT_EQ (rig.voice.getPlayingNote(), 81) << "adopted at the end of the block the fade ended in";
    EXPECT_EQ (rig.voice.getStealFade(), 0.0f);
    // Samples 45 to 63 after the steal, all in the second block, must be exactly zero.
    EXPECT_EQ (peak (rig.left, stealAt + 45, stealAt + 64), 0.0f) << "silent from sample 45 of the fade on";

    rig.render (40);
    // The last 30 blocks (960 samples) of the 40 rendered after the new note was adopted.
    const size_t tail = rig.left.size() - 32 * 30;
    EXPECT_NEAR (measuredFrequency (rig.left, tail), 880.0, 1.0);
}

TEST (AnalogVoice, PlaysEachNoteAtItsTunedPitch)
{
    struct Case
    {
        const char* what;
        int note;
        int unisonIndex;
        float unisonDetune;
        float keyTracking;
        double expectedHz;
    };

    // clang-format off
    const Case cases[] {
        { "A4",                                              69, 0,  0.0f, 100.0f, 440.0 },
        { "A3",                                              57, 0,  0.0f, 100.0f, 220.0 },
        { "C5 without key tracking plays middle C",          72, 0,  0.0f, 0.0f,   261.6256 },
        { "E4 at double key tracking: intervals times four", 64, 0,  0.0f, 200.0f, 440.0 * std::pow (2.0, 7.0 / 12.0) },
        { "unison index -3 at detune 0.1: -0.3 octaves",    69, -3, 0.1f, 100.0f, 440.0 * std::pow (2.0, -0.3) },
        { "unison index 1 at detune 0.1: +0.1 octaves",     69, 1,  0.1f, 100.0f, 440.0 * std::pow (2.0, 0.1) },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        VoiceRig rig;
        rig.plainSine();
        rig.set (P::unisonDetune, c.unisonDetune);
        // In the cases, a key tracking of 100 gives normal tuning and 0 holds every note at middle
        // C.
        rig.set (P::osc1PitchModKeyboard, c.keyTracking);
        rig.noteOn (c.note, 64, c.unisonIndex);
        // 1400 blocks are 44800 samples; the measurement starts at sample 4410, 0.1 s in.
        rig.render (1400); // about one second

        // fastExp2's tuning error is well below a cent.
        EXPECT_NEAR (measuredFrequency (rig.left, 4410), c.expectedHz, c.expectedHz * 0.0006);
    }
}

TEST (AnalogVoice, LevelFollowsAmplifierLevelAndCentrePan)
{
    struct Case
    {
        float amp1Level;
        float expectedPeak;
    };

    // Centre pan gives 0.6963496 per side; the sine's amplitude is 1.
    const Case cases[] { { 0.0f, 0.6963496f }, { 6.0f, 0.6963496f * 1.9967f }, { -40.0f, 0.6963496f * 0.0099f }, { -41.0f, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amp1Level);
        VoiceRig rig;
        rig.plainSine();
        rig.set (P::amp1Level, c.amp1Level);
        rig.noteOn (69);
        rig.render (200);

        // From block 100 on (3200 samples, about 73 ms) the level is taken over the rest of the
        // render.
        const size_t from = 100 * voiceBlock;
        // -40 dB must still sound while -41 dB must give exactly zero; the added 1e-6 lets the
        // zero case pass.
        EXPECT_NEAR (peak (rig.left, from, rig.left.size()), c.expectedPeak, c.expectedPeak * 0.03 + 1e-6);
        EXPECT_NEAR (peak (rig.right, from, rig.right.size()), c.expectedPeak, c.expectedPeak * 0.03 + 1e-6);
    }
}

TEST (AnalogVoice, RoutesSourcesThroughTheChosenFilterPathsAndFeed)
{
    struct Case
    {
        const char* what;
        float route; // Osc1 F1_F2
        float filter1Enabled;
        float feed; // Filter1 To F2
        float amp1Enabled, amp2Enabled;
        bool expectSound;
    };

    // A 1760 Hz sine against a 24 dB low-pass at 30 Hz on path 1; path 2 unfiltered.
    // clang-format off
    const Case cases[] {
        { "path 1 through the closed filter 1",                         0, 1, 0,   1, 0, false },
        { "path 1 with filter 1 off",                                   0, 0, 0,   1, 0, true },
        { "path 2 skips filter 1",                                      1, 1, 0,   0, 1, true },
        { "path 1 source on amplifier 2 without feed",                  0, 0, 0,   0, 1, false },
        { "path 1 fed unfiltered into path 2",                          0, 0, 100, 0, 1, true },
        { "path 1 fed through the closed filter 1 into path 2",         0, 1, 100, 0, 1, false },
        { "path 2 source is not heard on amplifier 1",                  1, 0, 0,   1, 0, false },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        VoiceRig rig;
        rig.plainSine();
        rig.set (P::osc1F1F2, c.route);
        rig.set (P::filter1Enabled, c.filter1Enabled);
        // Mode 2 is the 24 dB low-pass the comment above names. It is set at 30 Hz with no
        // resonance, no envelope or keyboard modulation and a drive of 1.
        rig.set (P::filter1Mode, 2.0f);
        rig.set (P::filter1Frequency, 30.0f);
        rig.set (P::filter1Resonance, 0.0f);
        rig.set (P::filter1FreqModEnv, 0.0f);
        rig.set (P::filter1FreqModKeyboard, 0.0f);
        rig.set (P::filter1Drive, 1.0f);
        rig.set (P::filter1ToF2, c.feed);
        rig.set (P::amp1Enabled, c.amp1Enabled);
        rig.set (P::amp2Enabled, c.amp2Enabled);
        rig.set (P::amp2Level, 0.0f);
        rig.set (P::amp2Attack, 5.0f);
        rig.set (P::amp2Sustain, 1.0f);
        // Note 93 is two octaves above A4, 1760 Hz, far above the 30 Hz cut-off.
        rig.noteOn (93);
        rig.render (200);

        const float level = peak (rig.left, 100 * voiceBlock, rig.left.size());
        // The gap between 0.5 and 0.001 means a partly open path fails either check.
        if (c.expectSound)
            EXPECT_GT (level, 0.5f);
        else
            EXPECT_LT (level, 0.001f);
    }
}

TEST (AnalogVoice, UnisonVoicesEnterOneAfterAnotherByTheirIndex)
{
    struct Case
    {
        int unisonIndex;
        double expectedDelayMs;
    };

    const Case cases[] { { -3, 20.0 }, { -1, 0.0 }, { 1, 10.0 }, { 3, 30.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.unisonIndex);
        VoiceRig rig;
        rig.plainSine();
        rig.set (P::unisonDelay, 10.0f);
        rig.noteOn (69, 64, c.unisonIndex);
        rig.render (100);

        const auto firstSound = std::find_if (rig.left.begin(), rig.left.end(), [] (float x) { return x != 0.0f; });
        // 44.1 samples per millisecond at 44100 Hz. The first non-zero sample marks the onset, and
        // 1.5 ms of tolerance is about 66 samples.
        const double onsetMs = double (firstSound - rig.left.begin()) / 44.1;
        EXPECT_NEAR (onsetMs, c.expectedDelayMs, 1.5);
    }
}

TEST (AnalogVoice, StaysFiniteWithEveryParameterAtItsMinimumOrMaximum)
{
    // Turns every module on and feeds full mod wheel, LFO rates and shared filter envelopes, so an
    // extreme value reaches as many paths as possible.
    auto busyPatch = [] (VoiceRig& rig) {
        for (int row : { P::osc1Enabled, P::osc2Enabled, P::noiseEnabled, P::filter1Enabled, P::filter2Enabled, P::amp1Enabled,
                         P::amp2Enabled, P::lfo1Enabled, P::lfo2Enabled, P::vibratoEnabled, P::glissandoEnabled })
            rig.set (row, 1.0f);
        rig.inputs.modWheelAmount = 1.0f;
        rig.inputs.lfo1Rate = 5.0f;
        rig.inputs.lfo2Rate = 7.0f;
        rig.inputs.sharedFilterEnv1 = 1.0f;
        rig.inputs.sharedFilterEnv2 = 1.0f;
    };

    // Each case renders a few blocks per step; fewer in a sanitizer build.
    constexpr int blocks = testsupport::sanitizerBuild ? 6 : 20;

    auto playAndCheck = [] (VoiceRig& rig, const char* what, int row) {
        // Note 0 at velocity 127, then a steal by note 127 at velocity 1 with the opposite unison
        // index, then a release: the note and velocity extremes in one run.
        rig.noteOn (0, 127, -3);
        rig.render (blocks);
        rig.noteOn (127, 1, 3); // a steal, with glide across the keyboard
        rig.render (blocks);
        rig.voice.noteOff();
        rig.render (blocks);

        const bool finite = std::all_of (rig.left.begin(), rig.left.end(), [] (float x) { return std::isfinite (x); })
                         && std::all_of (rig.right.begin(), rig.right.end(), [] (float x) { return std::isfinite (x); });
        EXPECT_TRUE (finite) << what << " " << row;
    };

    // First each row alone at its minimum and at its maximum on the busy patch, giving 2 ×
    // P::count rigs.
    for (int row = 0; row < P::count; ++row)
        for (bool atMax : { false, true })
        {
            VoiceRig rig;
            busyPatch (rig);
            const auto& r = AnalogParameterTable::getRow (row);
            rig.set (row, atMax ? r.maxValue : r.minValue);
            playAndCheck (rig, atMax ? "maximum of row" : "minimum of row", row);
        }

    for (bool atMax : { false, true })
    {
        VoiceRig rig;
        for (int row = 0; row < P::count; ++row)
        {
            const auto& r = AnalogParameterTable::getRow (row);
            rig.set (row, atMax ? r.maxValue : r.minValue);
        }
        // busyPatch runs after the sweep, so its enable rows and inputs replace whatever the sweep
        // set them to.
        busyPatch (rig);
        playAndCheck (rig, atMax ? "every row at its maximum" : "every row at its minimum", -1);
    }
}

TEST (AnalogVoice, GlideStartsAVoicesFirstNoteAtItsPitchAndGlidesLaterOnes)
{
    VoiceRig rig;
    rig.plainSine();
    rig.set (P::glissandoEnabled, 1.0f);
    rig.set (P::glissandoTime, 20.0f); // a 0.2 s time constant
    rig.noteOn (57);
    // The frequency over all 1600 samples, from sample 0, must show no glide up from a lower
    // pitch.
    rig.render (50);

    // The first note: no sweep up from 0 Hz.
    EXPECT_NEAR (measuredFrequency (rig.left, 0), 220.0, 0.5);

    rig.voice.noteOff();
    rig.noteOn (69); // taken over while releasing: starts after the fade
    rig.render (3);
    // Only the left channel is cleared, because measuredFrequency reads left alone.
    rig.left.clear();
    rig.render (40); // the first 30 ms of the glide
    const double early = measuredFrequency (rig.left, 0);
    // Above 222 Hz the glide has begun; below 400 Hz it is still well short of 440.
    EXPECT_GT (early, 222.0);
    EXPECT_LT (early, 400.0);

    rig.left.clear();
    // 3000 blocks are 96000 samples; measuring from 66000 uses the last 30000, once the glide has
    // settled.
    rig.render (3000); // about 2.2 s: ten time constants
    EXPECT_NEAR (measuredFrequency (rig.left, 66000), 440.0, 0.5);
}

TEST (AnalogVoice, AnOscillatorSwitchedOnMidNoteTakesThatNotesGlideTime)
{
    VoiceRig rig;
    rig.plainSine();
    rig.set (P::osc1Enabled, 0.0f);
    rig.set (P::osc2Enabled, 1.0f); // oscillator 2 alone: a sine on path 1
    rig.set (P::osc2Waveform, 1.0f);
    rig.set (P::osc2F1F2, 0.0f);
    rig.set (P::glissandoEnabled, 1.0f);
    rig.set (P::glissandoTime, 100.0f); // a 1 s time constant
    rig.noteOn (45);                    // 110 Hz
    rig.render (50);
    rig.voice.noteOff();
    // Releases until the voice is free, at most 1000 blocks, so the next note starts on a free
    // voice.
    rig.renderWhileSounding (1000);
    ASSERT_TRUE (rig.voice.isFree());

    // The next note has no glide, and oscillator 2 is off in its first block.
    rig.set (P::glissandoEnabled, 0.0f);
    rig.set (P::osc2Enabled, 0.0f);
    rig.noteOn (69);
    // Oscillator 2 stays off for two blocks and is switched on only afterwards. It must then play
    // the new note's pitch with glide off, not glide from 110 Hz.
    rig.render (2);
    rig.set (P::osc2Enabled, 1.0f);
    rig.left.clear();
    rig.render (60);
    EXPECT_NEAR (measuredFrequency (rig.left, 0), 440.0, 0.5) << "no glide from the earlier note";
}

TEST (AnalogVoice, VibratoNeedsTheModulationWheel)
{
    for (float wheel : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (wheel);
        VoiceRig rig;
        rig.plainSine();
        rig.set (P::vibratoEnabled, 1.0f);
        rig.set (P::vibratoAmount, 100.0f);
        rig.set (P::vibratoDelay, 0.0f);
        rig.set (P::vibratoAttack, 0.0f);
        rig.set (P::vibratoError, 0.0f);
        rig.inputs.modWheelAmount = wheel;
        rig.noteOn (69);
        // About one second; only the second half is examined.
        rig.render (1400);

        // Shortest and longest period over the second half: a 2-semitone
        // vibrato moves the pitch by about 12 %.
        double shortest = 1e9, longest = 0.0, previous = -1.0;
        // Periods between consecutive interpolated rising zero crossings, found as in
        // measuredFrequency.
        for (size_t i = rig.left.size() / 2; i < rig.left.size(); ++i)
            if (rig.left[i - 1] < 0.0f && rig.left[i] >= 0.0f)
            {
                const double t = double (i - 1) + double (rig.left[i - 1]) / double (rig.left[i - 1] - rig.left[i]);
                if (previous >= 0.0)
                {
                    shortest = std::min (shortest, t - previous);
                    longest = std::max (longest, t - previous);
                }
                previous = t;
            }

        // Without the wheel the periods may differ by under 0.1 %; with it the longest must exceed
        // the shortest by over 15 %.
        if (wheel == 0.0f)
            EXPECT_LT (longest / shortest, 1.001);
        else
            EXPECT_GT (longest / shortest, 1.15);
    }
}
