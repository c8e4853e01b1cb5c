#include <gtest/gtest.h>

#include "analog_engine/FastMath.h"
#include "analog_engine/Osc.h"
#include "analog_engine/OscResiduals.h"
#include "EngineRendering.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

using analog::Osc;
using Wave = Osc::Waveform;

namespace
{
constexpr float oscRate = Osc::audioRate.sampleRate;
constexpr Osc::Setup oneSampleAudio { 1, Osc::audioRate.sampleRate, Osc::audioRate.noiseScale,
                                      Osc::audioRate.pulseWidthSmoothing };

Osc makeOsc (Wave wave, float hz, bool bandLimited, float pulseWidth = 0.5f)
{
    Osc osc;
    osc.prepare (Osc::audioRate);
    osc.setLevel (Wave::sine, 0.0f);
    osc.setLevel (wave, 1.0f);
    osc.setFrequency (hz);
    osc.setIncrement (hz / oscRate);
    osc.setPulseWidth (pulseWidth);
    osc.setBandLimited (bandLimited);
    osc.restart();
    return osc;
}

// Renders whole blocks; the three sync outputs go to `sync` when given.
std::vector<float> render (Osc& osc, int numSamples, std::vector<float>* sync = nullptr,
                           Osc* master = nullptr)
{
    const int block = osc.getBlockSize();
    std::vector<float> out ((size_t) numSamples), until (64), since (64), flag (64), masterOut (64);

    if (sync != nullptr)
        sync->assign ((size_t) numSamples * 3, 0.0f);

    for (int start = 0; start + block <= numSamples; start += block)
    {
        float* o = out.data() + start;

        if (master != nullptr)
        {
            master->process (nullptr, nullptr, nullptr, masterOut.data(), until.data(), since.data(), flag.data());
            osc.process (until.data(), since.data(), flag.data(), o, nullptr, nullptr, nullptr);
        }
        else if (sync != nullptr)
        {
            osc.process (nullptr, nullptr, nullptr, o, sync->data() + start,
                         sync->data() + numSamples + start, sync->data() + 2 * numSamples + start);
        }
        else
        {
            osc.process (nullptr, nullptr, nullptr, o, nullptr, nullptr, nullptr);
        }
    }

    return out;
}

// Magnitude of one DFT bin of a Hann-windowed signal.
double binMagnitude (const std::vector<float>& x, int bin)
{
    return std::sqrt (engine_rendering::hannBinPower (x.data(), (int) x.size(), bin));
}

int risingZeroCrossings (const std::vector<float>& x)
{
    int count = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            ++count;
    return count;
}
}

TEST (OscResiduals, MeetTheirEndPointsAndTheCornerIsMinusTheStepIntegral)
{
    namespace r = analog::residual;
    EXPECT_FLOAT_EQ (r::step (0.0f), -1.0f);
    EXPECT_NEAR (r::step (2.0f), 0.0f, 1.0e-6f);
    EXPECT_NEAR (r::step (0.999999f), r::step (1.0f), 1.0e-5f);
    EXPECT_NEAR (r::corner (0.0f), 7.0f / 15.0f, 1.0e-7f);
    EXPECT_NEAR (r::corner (2.0f), 0.0f, 1.0e-6f);

    for (float d = 0.0f; d < 2.0f; d += 0.25f)
    {
        double integral = 0.0;
        constexpr int steps = 2000;
        const double h = (2.0 - d) / steps;
        for (int k = 0; k < steps; ++k)
            integral += r::step (d + (float) ((k + 0.5) * h)) * h;

        EXPECT_NEAR (r::corner (d), -integral, 1.0e-5) << "d = " << d;
    }
}

TEST (Osc, BandLimitedSawDiffersFromThePlainSawOnlyAroundEachCycleStart)
{
    auto osc = makeOsc (Wave::saw, 1000.0f, true);
    const auto out = render (osc, 64 * 20);

    // The plain saw from the same phase sequence, and the step residual.
    const float inc = 1000.0f / oscRate;
    float phase = 0.0f;
    int corrected = 0;

    for (size_t i = 0; i < out.size(); ++i)
    {
        phase += inc;
        if (phase >= 1.0f)
            phase -= 1.0f;

        float expected = 2.0f * phase - 1.0f;
        const float until = (1.0f - phase) / inc, since = phase / inc;

        if (until < 2.0f) expected += analog::residual::step (until);
        if (since < 2.0f) expected -= analog::residual::step (since);
        if (until < 2.0f || since < 2.0f) ++corrected;

        ASSERT_NEAR (out[i], expected, 2.0e-5f) << "sample " << i;
    }

    EXPECT_NEAR (corrected, 4 * 1280 / 88.2, 4.0); // four samples per cycle
}

TEST (Osc, WaveformsPlayTheirFrequencyAndShape)
{
    // clang-format off
    struct Case { Wave wave; float width; bool bandLimited; float highFraction; };
    const Case cases[] {
        { Wave::sine,     0.5f,  true,  0.5f },
        { Wave::saw,      0.5f,  true,  0.5f },
        { Wave::saw,      0.5f,  false, 0.5f },
        { Wave::pulse,    0.5f,  true,  0.5f },   // a square
        { Wave::pulse,    0.25f, false, 0.25f },
        { Wave::triangle, 0.5f,  true,  0.5f },
        { Wave::triangle, 0.95f, false, 0.5f },   // rising ramp with a fast fall
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "waveform " << (int) c.wave << " width " << c.width
                                         << " band-limited " << c.bandLimited);
        auto osc = makeOsc (c.wave, 440.0f, c.bandLimited, c.width);
        const auto out = render (osc, 88192);

        EXPECT_NEAR (risingZeroCrossings (out), 440, 1);

        const auto [lo, hi] = std::minmax_element (out.begin(), out.end());
        EXPECT_NEAR (*hi, 1.0f, 0.02f);
        EXPECT_NEAR (*lo, -1.0f, 0.02f);

        const auto high = std::count_if (out.begin(), out.end(), [] (float v) { return v > 0.0f; });
        EXPECT_NEAR ((double) high / (double) out.size(), c.highFraction, 0.01);

        if (c.wave == Wave::triangle)
        {
            int rising = 0;
            for (size_t i = 1; i < out.size(); ++i)
                rising += out[i] > out[i - 1] ? 1 : 0;
            EXPECT_NEAR ((double) rising / (double) out.size(), c.width, 0.01);
        }
    }
}

// Harmonics of a bin-centred fundamental fall on exact multiples of its bin;
// anything else below 20 kHz is aliasing.
TEST (Osc, BandLimitingKeepsAliasingFarBelowTheNaiveWaveform)
{
    constexpr int n = 4096, fundamentalBin = 150, audibleBins = 928;
    const float f0 = fundamentalBin * oscRate / n; // about 3230 Hz

    // clang-format off
    struct Case { const char* name; Wave wave; float slaveRatio; double minImprovementDb; double maxAliasDb; };
    const Case cases[] {
        { "saw",          Wave::saw,      0.0f,  40.0, -70.0 },
        { "pulse",        Wave::pulse,    0.0f,  40.0, -75.0 },
        { "triangle",     Wave::triangle, 0.0f,  40.0, -100.0 },
        { "synced saw",   Wave::saw,      2.37f, 40.0, -70.0 },
        { "synced pulse", Wave::pulse,    2.37f, 40.0, -65.0 },
        { "synced sine",  Wave::sine,     1.61f, 10.0, -48.0 },  // only its jump is corrected, not its kink
    };
    // clang-format on

    const auto worstAliasDb = [&] (const std::vector<float>& x) {
        double harmonic = 0.0, alias = 0.0;
        for (int bin = 5; bin <= audibleBins; ++bin)
        {
            const int nearest = (bin + fundamentalBin / 2) / fundamentalBin * fundamentalBin;
            const double m = binMagnitude (x, bin);
            if (std::abs (bin - nearest) <= 4)
                harmonic = std::max (harmonic, m);
            else
                alias = std::max (alias, m);
        }
        return 20.0 * std::log10 (alias / harmonic);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        double aliasDb[2] {};

        for (const bool bandLimited : { false, true })
        {
            Osc master = makeOsc (Wave::sine, f0, false);
            Osc osc = makeOsc (c.wave, c.slaveRatio > 0.0f ? f0 * c.slaveRatio : f0, bandLimited);
            osc.setSyncEnabled (c.slaveRatio > 0.0f);

            auto out = render (osc, n + 64 * 8, nullptr, c.slaveRatio > 0.0f ? &master : nullptr);
            out.erase (out.begin(), out.begin() + 64 * 8);
            aliasDb[bandLimited ? 1 : 0] = worstAliasDb (out);
        }

        EXPECT_LT (aliasDb[1], aliasDb[0] - c.minImprovementDb) << "naive " << aliasDb[0] << " dB";
        EXPECT_LT (aliasDb[1], c.maxAliasDb);
    }
}

TEST (Osc, SyncRestartsTheCycleWhereTheMasterSays)
{
    Osc osc;
    osc.prepare (oneSampleAudio);
    osc.setFrequency (1000.0f);
    osc.setIncrement (1000.0f / oscRate);
    osc.setPhase (0.7f);
    const float until = 5.0f, since = 0.3f, flag = 1.0f;
    float out = 0.0f, flagOut = 0.0f;

    osc.process (&until, &since, &flag, &out, nullptr, nullptr, &flagOut);
    EXPECT_NEAR (osc.getPhase(), 0.7f + 1000.0f / oscRate, 1.0e-6f) << "sync inputs are ignored until sync is enabled";

    osc.setSyncEnabled (true);
    osc.process (&until, &since, &flag, &out, nullptr, nullptr, &flagOut);
    EXPECT_NEAR (osc.getPhase(), 0.3f * 1000.0f / oscRate, 1.0e-7f);
    EXPECT_EQ (flagOut, 1.0f);
}

TEST (Osc, SyncedSlaveRepeatsWithTheMastersPeriod)
{
    Osc master = makeOsc (Wave::sine, 441.0f, true); // 200 samples per cycle
    Osc slave = makeOsc (Wave::saw, 441.0f * 2.37f, true);
    slave.setSyncEnabled (true);

    const auto out = render (slave, 64 * 40, nullptr, &master);

    for (size_t i = 400; i + 200 < out.size(); ++i)
        ASSERT_NEAR (out[i], out[i + 200], 2.0e-3f) << "sample " << i;
}

TEST (Osc, RandomWaveformsChangeOnlyAtCycleStarts)
{
    Osc osc = makeOsc (Wave::sampleHold, 1000.0f, false);
    std::vector<float> sync;
    const auto held = render (osc, 64 * 10, &sync);
    const float* flags = sync.data() + 2 * held.size();

    int changes = 0, starts = 0;
    for (size_t i = 1; i < held.size(); ++i)
    {
        starts += flags[i] != 0.0f ? 1 : 0;
        if (held[i] != held[i - 1])
        {
            ++changes;
            EXPECT_EQ (flags[i], 1.0f) << "sample " << i;
        }
    }
    EXPECT_GE (changes, starts - 1);

    // Smooth random: straight lines joined end to end, so no step exceeds the
    // largest slope (2 per cycle).
    Osc smooth = makeOsc (Wave::smoothRandom, 1000.0f, false);
    const auto line = render (smooth, 64 * 10);
    for (size_t i = 1; i < line.size(); ++i)
        ASSERT_LE (std::abs (line[i] - line[i - 1]), 2.0f * 1000.0f / oscRate + 1.0e-5f) << "sample " << i;
}

TEST (Osc, NoiseDrawsOnlyWhenHeardAndStaysWithinItsScaledRange)
{
    Osc silent = makeOsc (Wave::sine, 1000.0f, true);
    const auto before = analog::engineRandom().currentState();
    render (silent, 64 * 4);
    EXPECT_EQ (analog::engineRandom().currentState(), before);

    Osc noise = makeOsc (Wave::noise, 1.0f, false);
    noise.setNoiseScaled (true);
    const auto out = render (noise, 64 * 200);
    const auto [lo, hi] = std::minmax_element (out.begin(), out.end());

    EXPECT_GE (*lo, -1.4160320f);
    EXPECT_LT (*hi, 1.4160320f);
    EXPECT_GT (*hi, 1.40f);
    EXPECT_LT (*lo, -1.40f);

    // A restart draws exactly two values.
    auto copy = analog::engineRandom();
    copy.next();
    copy.next();
    noise.restart();
    EXPECT_EQ (analog::engineRandom().currentState(), copy.currentState());
}

TEST (Osc, GlideApproachesTheTargetWithItsTimeConstant)
{
    Osc osc;
    osc.prepare (oneSampleAudio);
    osc.setFrequency (1000.0f);
    osc.setGlideTime (0.5f);
    osc.setIncrement (0.0f);
    const float target = 1000.0f / oscRate;
    float out = 0.0f;

    osc.process (nullptr, nullptr, nullptr, &out, nullptr, nullptr, nullptr);
    EXPECT_NEAR ((target - osc.getIncrement()) / target, 44100.0 / 44101.0, 1.0e-6);

    for (int i = 1; i < 44100; ++i)
        osc.process (nullptr, nullptr, nullptr, &out, nullptr, nullptr, nullptr);
    EXPECT_NEAR ((target - osc.getIncrement()) / target, std::exp (-1.0), 2.0e-3);

    // It arrives: in single precision the plain recurrence would stall about
    // 0.2 % (3 cents) short of the target.
    for (int i = 0; i < 20 * 44100; ++i)
        osc.process (nullptr, nullptr, nullptr, &out, nullptr, nullptr, nullptr);
    EXPECT_NEAR (osc.getIncrement(), target, target * 1.0e-5f);

    // Without glide a new frequency applies at the first sample.
    osc.setGlideTime (0.0f);
    osc.setFrequency (3000.0f);
    osc.process (nullptr, nullptr, nullptr, &out, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ (osc.getIncrement(), 3000.0f / oscRate);
}

TEST (Osc, FrequenciesAbove40kHzPlayAt40kHz)
{
    Osc osc;
    osc.prepare (oneSampleAudio);
    osc.setFrequency (60000.0f);
    osc.setIncrement (60000.0f / oscRate);
    float out = 0.0f, since = 0.0f;

    osc.process (nullptr, nullptr, nullptr, &out, nullptr, &since, nullptr);
    EXPECT_NEAR (osc.getPhase(), 40000.0f / oscRate, 1.0e-6f);
    EXPECT_NEAR (since, 1.0f, 1.0e-5f);
    EXPECT_TRUE (std::isfinite (out));
}

TEST (Osc, PulseWidthJumpsAtRestartAndGlidesOtherwise)
{
    Osc osc = makeOsc (Wave::pulse, 1000.0f, false, 0.9f);
    osc.setPulseWidth (0.1f);
    osc.restart();
    const auto jumped = render (osc, 64);
    EXPECT_EQ (jumped[10], -1.0f); // width 0.1 at once: past it after 9 samples at 1000 Hz

    osc.setPulseWidth (0.9f);
    osc.restart();
    render (osc, 64);
    osc.setPulseWidth (0.1f);
    const auto gliding = render (osc, 64);
    EXPECT_EQ (gliding[0], 1.0f); // still wide: the smoothed width moves slowly
}

namespace
{
/** One oscillator set-up for the fast-path table: the waveform levels in
    `Osc::Waveform` order (sine, saw, pulse, triangle, noise, sample-and-hold,
    smooth random) and what moves halfway through the render. */
struct LoopCase
{
    const char* name;
    std::array<float, Osc::numWaveforms> levels;
    bool bandLimited;
    float hz;
    float glideSeconds; ///< > 0: the frequency doubles halfway (a quarter of the way when unheard first), gliding
    bool movingWidth;   ///< the pulse width moves then too
    bool noiseScaled;
    bool unheardFirst; ///< nothing is asked of the first half's blocks (a sub at level 0)
};

/** The samples of `c` over 32 blocks (0 where unheard), then the final phase
    and increment. With `forceGeneral` the sync outputs are asked for too,
    which only the general loop writes. The engine's generator is left as it was found, so
    two runs draw the same numbers. */
std::vector<float> renderLoopCase (const LoopCase& c, bool forceGeneral)
{
    const auto generator = analog::engineRandom();

    Osc osc;
    osc.prepare (Osc::audioRate);
    for (int w = 0; w < Osc::numWaveforms; ++w)
        osc.setLevel (static_cast<Wave> (w), c.levels[(size_t) w]);
    osc.setFrequency (c.hz);
    osc.setIncrement (c.hz / oscRate);
    osc.setGlideTime (c.glideSeconds);
    osc.setPulseWidth (0.3f);
    osc.setBandLimited (c.bandLimited);
    osc.setNoiseScaled (c.noiseScaled);
    osc.restart();

    constexpr int blocks = 32;
    const int block = osc.getBlockSize();
    std::vector<float> out ((size_t) (blocks * block)), until ((size_t) block), since ((size_t) block), flag ((size_t) block);

    for (int b = 0; b < blocks; ++b)
    {
        // An unheard half moves on while gliding or while its width moves too.
        if (b == (c.unheardFirst ? blocks / 4 : blocks / 2))
        {
            if (c.glideSeconds > 0.0f)
                osc.setFrequency (c.hz * 2.0f);
            if (c.movingWidth)
                osc.setPulseWidth (0.7f);
        }

        float* o = c.unheardFirst && b < blocks / 2 ? nullptr : out.data() + b * block;
        if (forceGeneral)
            osc.process (nullptr, nullptr, nullptr, o, until.data(), since.data(), flag.data());
        else
            osc.process (nullptr, nullptr, nullptr, o, nullptr, nullptr, nullptr);
    }

    out.push_back (osc.getPhase());
    out.push_back (osc.getIncrement());
    analog::engineRandom() = generator;
    return out;
}
} // namespace

// The fast loops (a plain oscillator of one or more of sine, saw, pulse and
// triangle, steady or moving; a pure noise source; an oscillator that only
// moves on unheard, then is heard) must give exactly the samples of the
// general loop, not just sound alike.
TEST (Osc, FastLoopsGiveTheGeneralLoopsSamplesBitForBit)
{
    // clang-format off
    const LoopCase cases[] {
        { "sine",                       { 1, 0, 0, 0, 0, 0, 0 },          false, 440.0f,   0.0f,  false, false, false },
        { "gliding sine",               { 1, 0, 0, 0, 0, 0, 0 },          false, 50.0f,    0.2f,  false, false, false },
        { "plain saw",                  { 0, 1, 0, 0, 0, 0, 0 },          false, 1234.5f,  0.0f,  false, false, false },
        { "band-limited saw",           { 0, 1, 0, 0, 0, 0, 0 },          true,  1234.5f,  0.0f,  false, false, false },
        { "band-limited saw at 39 kHz", { 0, 1, 0, 0, 0, 0, 0 },          true,  39000.0f, 0.0f,  false, false, false },
        { "band-limited pulse, moving", { 0, 0, 1, 0, 0, 0, 0 },          true,  3000.0f,  0.0f,  true,  false, false },
        { "plain pulse",                { 0, 0, 1, 0, 0, 0, 0 },          false, 700.0f,   0.0f,  false, false, false },
        { "band-limited triangle",      { 0, 0, 0, 1, 0, 0, 0 },          true,  220.0f,   0.0f,  true,  false, false },
        { "saw and pulse",              { 0, 0.7f, 0.5f, 0, 0, 0, 0 },    true,  880.0f,   0.0f,  false, false, false },
        { "all four, gliding",          { 0.3f, 0.4f, 0.5f, 0.6f, 0, 0, 0 }, true, 110.0f, 0.05f, true,  false, false },
        { "noise source",               { 0, 0, 0, 0, 0.8f, 0, 0 },       false, 1000.0f,  0.0f,  false, true, false },
        { "unheard saw, gliding",       { 0, 1, 0, 0, 0, 0, 0 },          true,  80.0f,    0.05f, false, false, true },
        { "unheard pulse, moving",      { 0, 0, 1, 0, 0, 0, 0 },          true,  3000.0f,  0.0f,  true,  false, true },
        { "unheard triangle",           { 0, 0, 0, 1, 0, 0, 0 },          true,  220.0f,   0.0f,  false, false, true },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto fast = renderLoopCase (c, false);
        const auto general = renderLoopCase (c, true);

        ASSERT_EQ (fast.size(), general.size());

        // The first sample that differs, if any; the next row runs either way.
        size_t i = 0;
        while (i < fast.size() && std::bit_cast<std::uint32_t> (fast[i]) == std::bit_cast<std::uint32_t> (general[i]))
            ++i;
        EXPECT_EQ (i, fast.size()) << "sample " << i << ": " << fast[std::min (i, fast.size() - 1)] << " vs "
                                   << general[std::min (i, fast.size() - 1)];
    }
}
