/*
 * Measures the filter at 88200 Hz in blocks of 64 samples: sine gains against a response computed
 * from the stage equation, named voice-mode responses, resonant ringing, drive saturation,
 * stability, clearing and parameter glides. A per-sample reference class repeats the filter's
 * arithmetic, so the filter's output can be compared bit for bit. The group test does the same for
 * filters run together through processGroup. Each measurement uses a freshly constructed or
 * cleared filter, so no state carries over between them.
 */
#include <gtest/gtest.h>

#include "analog_engine/FastMath.h"
#include "analog_engine/Filter.h"
#include "analog_engine/FilterVoiceSettings.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <complex>
#include <string>
#include <vector>

using namespace analog;

namespace
{
constexpr double sampleRate = 88200.0;
constexpr int blockSize = 64;

/** Steady-state gain in dB of `filter` for a sine, measured by RMS after the
    transient has died away. The filter is cleared first, so it starts at its
    targets. */
double measuredGainDb (Filter& filter, double frequencyHz)
{
    filter.clear();
    // 0.1 s to settle, then exactly one second (1378.125 blocks rounded up;
    // only whole periods of any whole-Hz frequency are summed).
    constexpr int settleBlocks = 138;
    // 138 blocks are 8832 samples, about 0.1 s; the 1379 further blocks give 88256 samples, enough
    // to cover the 88200 that are summed.
    constexpr int blocks = settleBlocks + 1379;
    const int firstMeasured = settleBlocks * blockSize;
    const int lastMeasured = firstMeasured + 88200;
    std::vector<float> buffer (blockSize);
    double sumIn = 0.0, sumOut = 0.0;
    int n = 0;

    for (int b = 0; b < blocks; ++b)
    {
        std::vector<float> input (blockSize);
        // n keeps counting across blocks, so the sine's phase runs on without a jump at block
        // edges.
        for (int i = 0; i < blockSize; ++i, ++n)
            input[static_cast<size_t> (i)] = static_cast<float> (std::sin (2.0 * M_PI * frequencyHz * n / sampleRate));

        filter.process (input.data(), buffer.data(), blockSize);

        for (int i = 0; i < blockSize; ++i)
            if (const int k = b * blockSize + i; k >= firstMeasured && k < lastMeasured)
            {
                sumIn += double (input[size_t (i)]) * input[size_t (i)];
                sumOut += double (buffer[size_t (i)]) * buffer[size_t (i)];
            }
    }

    // Mean squares of input and output over the same window, so 10*log10 of their ratio is the
    // gain in dB and the input level need not be assumed.
    return 10.0 * std::log10 (sumOut / sumIn);
}

/** The response the mixing weights should give, computed from the stage's own
    difference equation rather than by running the filter (resonance 0). */
double expectedGainDb (FilterMode mode, double cutoffHz, double frequencyHz)
{
    // fastExp2 of x times log2(e) gives e^x, so g is the stage's pole for this cutoff, computed
    // with the same approximation the filter uses.
    const double g = fastExp2 (static_cast<float> (cutoffHz) * Filter::defaultCutoffFactor * 1.442695f);
    // b0 + b1 = 1.265 * b0 = 1 - g, so each stage has a gain of exactly 1 at DC (z = 1).
    const double b0 = (1.0 - g) / 1.265, b1 = b0 * 0.265;
    // z1 is e^(-j*omega), the one-sample delay at the test frequency.
    const auto z1 = std::polar (1.0, -2.0 * M_PI * frequencyHz / sampleRate);
    // One stage: (b0 + b1 z^-1) / (1 - g z^-1).
    const auto stage = (b0 + b1 * z1) / (1.0 - g * z1);

    // Mode values start at 1, so mode m uses weight row m - 1.
    const auto& w = filterModeWeights[static_cast<size_t> (static_cast<int> (mode) - 1)];
    std::complex<double> h = w[0], power = 1.0;
    // w[0] weights the unfiltered input and w[k] the output of k cascaded stages, which is the
    // stage response raised to the k-th power.
    for (size_t k = 1; k < 5; ++k)
    {
        power *= stage;
        h += double (w[k]) * power;
    }

    return 20.0 * std::log10 (std::abs (h));
}
}

TEST (Filter, EveryMixingModeMatchesItsWeightedStageResponseOnASine)
{
    for (int m = firstFilterMode; m <= lastFilterMode; ++m)
    {
        for (double hz : { 100.0, 1000.0, 10000.0 })
        {
            Filter filter;
            filter.setMode (static_cast<FilterMode> (m));
            filter.setCutoff (1000.0f);
            filter.setInputDrive (0.0f, 0.0f);

            const double expected = expectedGainDb (static_cast<FilterMode> (m), 1000.0, hz);
            // Deep notches and stop bands cannot be measured as precisely.
            const double tolerance = expected < -60.0 ? 1.0 : 0.05;
            EXPECT_NEAR (measuredGainDb (filter, hz), expected, tolerance) << "mode " << m << " at " << hz << " Hz";
        }
    }
}

TEST (Filter, VoiceModesHaveTheirNamedResponsesAtACutoffOf1kHz)
{
    struct Case
    {
        const char* name;
        int modeValue;
        double hz;
        double expectedDb;
        double tolerance;
    };

    // clang-format off
    const Case cases[] {
        { "LP24 passes lows",          2,   100.0,  -0.17, 0.02 },
        { "LP24 at cutoff",            2,  1000.0, -12.0, 0.2 },
        { "LP24 far above",            2, 10000.0, -81.0, 1.5 },
        // The high-passes only mirror the low-passes roughly: the stages' zero
        // sits at -0.265, not at the Nyquist frequency.
        { "HP24 far below",            8,   100.0, -70.0, 2.0 },
        { "HP24 at cutoff",            8,  1000.0, -12.0, 1.0 },
        { "HP24 passes highs",         8, 10000.0,   0.0, 1.0 },
        { "LP12 at cutoff",            1,  1000.0,  -6.0, 0.2 },
        { "HP12 at cutoff",            7,  1000.0,  -6.0, 0.5 },
        { "BP6 peaks at cutoff",       3,  1000.0,   0.0, 0.3 },
        { "BP6 falls a decade below",  3,   100.0, -14.1, 0.5 },
        { "Notch2 removes the cutoff", 5,  1000.0, -60.0, 60.0 },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        Filter filter;
        // The voice mode value goes through the mapping function rather than setMode, so these
        // cases check that mapping; drive value 1 is the setting the drive test shows to be
        // practically clean.
        applyFilterModeValue (filter, c.modeValue);
        applyFilterDriveValue (filter, 1);
        filter.setCutoff (1000.0f);
        const double gain = measuredGainDb (filter, c.hz);
        // Notch depth is too variable for a fixed target, so notches only need to fall below -30
        // dB.
        if (std::string (c.name).starts_with ("Notch"))
            EXPECT_LT (gain, -30.0) << c.name;
        else
            EXPECT_NEAR (gain, c.expectedDb, c.tolerance) << c.name;
    }

    Filter allPass;
    allPass.setMode (FilterMode::allPass3);
    allPass.setInputDrive (0.0f, 0.0f);
    for (double hz : { 50.0, 300.0, 1000.0, 3000.0, 20000.0 })
        EXPECT_NEAR (measuredGainDb (allPass, hz), 0.0, 1.2) << "all-pass at " << hz; // "about 1 dB"
}

TEST (Filter, FullResonanceRingsAtTheCutoff)
{
    Filter filter;
    filter.setMode (FilterMode::lowPass4);
    filter.setCutoff (1000.0f);
    // Resonance 4 is the full setting: the feedback loop keeps ringing long after the impulse.
    filter.setResonance (4.0f);
    filter.setInputDrive (0.0f, 0.0f);

    std::vector<float> signal (88200, 0.0f);
    signal[0] = 1.0f;
    for (size_t i = 0; i < signal.size(); i += blockSize)
    {
        const auto count = static_cast<int> (std::min<size_t> (static_cast<size_t> (blockSize), signal.size() - i));
        // Processed in place; count covers the short last block, since 88200 samples are 1378 full
        // blocks plus 8 samples.
        filter.process (signal.data() + i, signal.data() + i, count);
    }

    // Frequency from the zero crossings between 10 and 110 ms, when the
    // impulse's own response has gone and only the ringing is left; it must
    // still ring loudly at the end of that window.
    int crossings = 0;
    float peak = 0.0f;
    // Samples 882 to 9702 are 10 to 110 ms; i + 1 stays well inside the 88200 samples.
    for (size_t i = 882; i < 882 + 8820; ++i)
    {
        crossings += (signal[i] < 0.0f) != (signal[i + 1] < 0.0f);
        // The peak is taken only from i = 8821 on, roughly the last 10 ms of the window.
        if (i > 8820)
            peak = std::max (peak, std::abs (signal[i]));
    }

    // Two crossings per period over 0.1 s: for example, 200 crossings give 1000 Hz.
    EXPECT_NEAR (crossings / 2.0 / 0.1, 1000.0, 50.0);
    EXPECT_GT (peak, 1.0e-3f);
}

TEST (Filter, DriveLimitsTheFirstStageInputAsItsTableSays)
{
    const auto drive = [] (int value, float x) {
        Filter filter;
        applyFilterDriveValue (filter, value);
        // Runs the static saturator with the gain and offset the drive value set, so the table
        // mapping is checked without running the filter.
        return Filter::saturate (x, filter.getInputDriveGain(), filter.getInputDriveOffset());
    };

    // Drive 4 limits at plus or minus one third, symmetrically for large inputs.
    EXPECT_NEAR (drive (4, 0.7051f), 1.0f / 3.0f, 1.0e-4f);
    EXPECT_NEAR (drive (4, 5.0f), 1.0f / 3.0f, 1.0e-6f);
    EXPECT_NEAR (drive (4, -5.0f), -1.0f / 3.0f, 1.0e-6f);
    EXPECT_NEAR (drive (2, 2.1152873f), 1.0f, 1.0e-5f);
    EXPECT_NEAR (drive (2, 9.0f), 1.0f, 1.0e-5f);
    EXPECT_NEAR (drive (1, 1.0f), 1.0f, 1.0e-3f);          // practically clean
    EXPECT_EQ (drive (7, 0.0f), 0.0f);                     // the offset keeps silence silent
    // A nonzero offset makes the two halves differ, while subtracting the offset's own clip keeps
    // zero at zero.
    EXPECT_NE (drive (7, 0.5f), -drive (7, -0.5f));        // asymmetric
    EXPECT_EQ (Filter::saturate (0.3f, 0.0f, 0.0f), 0.3f); // gain 0 bypasses

    Filter untouched;
    // The assertions below expect drive value 8, mode value 0 and mode 18 to leave the defaults: a
    // drive gain of 1 and weight row 3.
    applyFilterDriveValue (untouched, 8);
    applyFilterModeValue (untouched, 0);
    untouched.setMode (static_cast<FilterMode> (18));
    EXPECT_EQ (untouched.getInputDriveGain(), 1.0f);
    EXPECT_EQ (untouched.getWeights(), filterModeWeights[3]);
}

TEST (Filter, StaysFiniteWithFullResonanceDriveAndExtremeInputs)
{
    std::vector<float> buffer (blockSize);

    // 8 modes times 3 drives times 5 cutoffs; the cutoffs 1e9 and -5 lie outside any audio range.
    for (int modeValue = 1; modeValue <= 8; ++modeValue)
        for (int driveValue : { 1, 4, 7 })
            for (float cutoff : { 1.0f, 1000.0f, 22000.0f, 1.0e9f, -5.0f })
            {
                SCOPED_TRACE (testing::Message() << "mode " << modeValue << ", drive " << driveValue << ", cutoff " << cutoff);
                Filter filter;
                applyFilterModeValue (filter, modeValue);
                applyFilterDriveValue (filter, driveValue);
                filter.setCutoff (cutoff);
                filter.setResonance (4.0f);

                float peak = 0.0f;
                bool finite = true;
                // Stops at the first non-finite block, since later blocks would only repeat the
                // failure.
                for (int b = 0; b < 100 && finite; ++b)
                {
                    for (int i = 0; i < blockSize; ++i)
                        buffer[size_t (i)] = (i % 16 < 8 ? 8.0f : -8.0f); // loud square
                    filter.process (buffer.data(), buffer.data(), blockSize);
                    for (float y : buffer)
                    {
                        finite = finite && std::isfinite (y);
                        peak = std::max (peak, std::abs (y));
                    }
                }
                EXPECT_TRUE (finite);
                EXPECT_LT (peak, 1000.0f);
            }
}

TEST (Filter, ClearingRemovesStaleStateSoSilenceStaysSilent)
{
    Filter filter;
    filter.setResonance (3.9f);
    std::vector<float> buffer (blockSize, 1.0f);
    for (int b = 0; b < 10; ++b)
        filter.process (buffer.data(), buffer.data(), blockSize);

    // Without the clear, the resonant state left by the constant input would ring on into the
    // silent block.
    filter.clear();
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    filter.process (buffer.data(), buffer.data(), blockSize);

    for (float y : buffer)
        EXPECT_EQ (y, 0.0f);
}

TEST (Filter, ModeAndCutoffChangesGlideWithA50msTimeConstant)
{
    // A mode switch from LP24 to HP24 on a DC input: the DC output moves from 1
    // towards 0 as the weights cross-fade; after 50 ms about e^-1 of the way is left.
    Filter filter;
    // Drive off, so the DC level passes the stages unchanged.
    filter.setInputDrive (0.0f, 0.0f);
    std::vector<float> buffer (blockSize, 1.0f);
    for (int b = 0; b < 200; ++b)
    {
        std::fill (buffer.begin(), buffer.end(), 1.0f);
        filter.process (buffer.data(), buffer.data(), blockSize);
    }
    // After 200 blocks the default weights pass DC at unity.
    EXPECT_NEAR (buffer.back(), 1.0f, 1.0e-4f);

    filter.setMode (FilterMode::highPass4);
    std::vector<float> out;
    // The per-sample glide factor 0.9997733 gives a time constant of about 4410 samples, which is
    // 50 ms at 88200 Hz.
    for (int b = 0; b < 69; ++b) // 4416 samples, about 50 ms
    {
        std::fill (buffer.begin(), buffer.end(), 1.0f);
        filter.process (buffer.data(), buffer.data(), blockSize);
        out.insert (out.end(), buffer.begin(), buffer.end());
    }
    EXPECT_NEAR (out.front(), 1.0f, 1.0e-3f);
    // out[4409] follows 4410 glide steps, and 0.9997733^4410 is about e^-1, or 0.368. Each stage
    // passes DC at unity, so the DC output is the sum of the gliding weights.
    EXPECT_NEAR (out[4409], std::exp (-1.0f), 0.01f);
}

/** The textbook per-sample form of the filter, with no shortcuts, to check that
    the filter's held-still fast path gives the same samples. */
class ReferenceFilter
{
public:
    // Targets, set directly by the test; the smoothed copies below glide towards them.
    float cutoff = 1000.0f, resonance = 0.0f, driveGain = 1.0f, driveOffset = 0.0f;
    // Starts out mixing only the last stage's output.
    std::array<float, 5> weights { 0, 0, 0, 0, 1 };

    void process (const float* in, float* out, int n)
    {
        // The first call snaps the smoothed values to their targets, so processing starts without
        // a glide, matching the filter.
        if (jump)
        {
            c = cutoff;
            r = resonance;
            w = weights;
            jump = false;
        }

        for (int i = 0; i < n; ++i)
        {
            // Smoothing comes first on each sample, so the coefficients below already use this
            // sample's values.
            c = cutoff + (c - cutoff) * 0.9997733f;
            r = resonance + (r - resonance) * 0.9997733f;
            for (size_t k = 0; k < 5; ++k)
                w[k] = weights[k] + (w[k] - weights[k]) * 0.9997733f;

            // The clamp keeps g between 0 and 1 for any cutoff, including the negative and huge
            // ones used in the stability test.
            const float clamped = std::clamp (c, 1.0f, 40000.0f);
            const float g = fastExp2 (clamped * -7.1237933e-05f * 1.442695f);
            const float b0 = (1.0f - g) / 1.265f, b1 = b0 * 0.265f;
            // The feedback uses the last stage's output from the previous sample.
            const float u = in[i] - r * y[3];
            // Subtracting softClip(driveOffset) keeps silence at zero, and dividing by the gain
            // keeps small signals near unity gain; a gain of 0 bypasses the clip.
            float x = driveGain != 0.0f ? (softClip (driveGain * u + driveOffset) - softClip (driveOffset)) / driveGain : u;
            for (size_t k = 0; k < 4; ++k)
            {
                // Each stage computes y = g*y + b1*(previous input) + b0*(input), and its output
                // becomes the next stage's input.
                y[k] = g * y[k] + b1 * px[k] + b0 * x;
                px[k] = x;
                x = y[k];
            }
            const float gain = (r + 1.0f) / (r * 1.0f * 1.0f + 1.0f);
            // w[0] mixes u, the input after feedback, not the raw input.
            out[i] = gain * (w[0] * u + w[1] * y[0] + w[2] * y[1] + w[3] * y[2] + w[4] * y[3]);
        }
    }

private:
    // True only until the first call.
    bool jump = true;
    float c = 1000.0f, r = 0.0f;
    std::array<float, 5> w { 0, 0, 0, 0, 1 };
    // y holds each stage's output and px each stage's previous input.
    std::array<float, 4> y {}, px {};
};

TEST (Filter, GivesTheSameSamplesAsThePlainPerSampleFormWhetherMovingOrHeldStill)
{
    Filter filter;
    ReferenceFilter reference;
    RandomGenerator random (42);
    std::vector<float> in (blockSize), out (blockSize), expected (blockSize);

    for (int b = 0; b < 3000; ++b)
    {
        // Change settings now and then, and leave them alone long enough to settle.
        if (b % 1000 == 0)
        {
            // Blocks 0, 1000 and 2000 set modes 1, 6 and 11, cutoffs of 200, 1200 and 2200 Hz, and
            // resonances of 0, 0.5 and 1. Each 1000-block span is about 0.73 s, some 14 glide time
            // constants, so every setting both moves and then holds still.
            const int mode = 1 + b / 1000 * 5;
            const float hz = 200.0f + static_cast<float> (b);
            filter.setMode (static_cast<FilterMode> (mode));
            reference.weights = filterModeWeights[size_t (mode - 1)];
            filter.setCutoff (hz);
            reference.cutoff = hz;
            filter.setResonance (0.5f * static_cast<float> (b / 1000));
            reference.resonance = 0.5f * static_cast<float> (b / 1000);
            filter.setInputDrive (2.0f, 0.25f);
            reference.driveGain = 2.0f;
            reference.driveOffset = 0.25f;
        }

        for (auto& x : in)
            x = random.nextBipolar();

        filter.process (in.data(), out.data(), blockSize);
        reference.process (in.data(), expected.data(), blockSize);

        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (out[size_t (i)], expected[size_t (i)]) << "block " << b << " sample " << i;
    }
}

TEST (Filter, NoiseColourIsAOnePoleLowPass)
{
    Filter filter;
    filter.setMode (FilterMode::highPass4);
    filter.setResonance (2.0f);
    // Called after setMode and setResonance, so the expectations show what it overrides.
    configureNoiseColourFilter (filter);
    filter.setCutoff (1000.0f);

    EXPECT_EQ (filter.getWeights(), filterModeWeights[0]);
    EXPECT_EQ (filter.getInputDriveGain(), 0.0f);
    // A one-pole low-pass is 3 dB down at its cutoff.
    EXPECT_NEAR (measuredGainDb (filter, 1000.0), -3.0, 0.1);
    EXPECT_NEAR (measuredGainDb (filter, 10000.0), expectedGainDb (FilterMode::lowPass1, 1000.0, 10000.0), 0.05);
}

TEST (Filter, FiltersRunSideBySideGiveTheSameSamplesAsRunAlone)
{
    // Groups of every width a group can take (one or two vectors, lanes left
    // over), filters in different states (moving and still, driven and clean,
    // power-of-two and other drive gains), inputs of their own, shared, and in
    // place: in lock-step and one by one.
    for (size_t count : { size_t (2), size_t (4), size_t (5), size_t (8) })
    {
        SCOPED_TRACE (count);
        std::vector<Filter> grouped (count), alone (count);
        for (size_t k = 0; k < count; ++k)
            for (auto* f : { &grouped[k], &alone[k] })
            {
                // Modes step by 4 modulo 17 so the members differ. Filters with k % 4 == 2 get a
                // drive gain of 0 (bypass), and the others take their gains from distK.
                f->setMode (static_cast<FilterMode> (1 + (4 * k) % 17));
                f->setCutoff (300.0f * static_cast<float> (k + 1));
                f->setResonance (static_cast<float> (k % 4));
                f->setInputDrive (k % 4 == 2 ? 0.0f : distK[k % 7], distOffset[k % 7]);
            }

        RandomGenerator random (7);
        std::vector<std::vector<float>> in (count, std::vector<float> (blockSize));
        std::vector<std::vector<float>> outGrouped (count, std::vector<float> (blockSize));
        std::vector<std::vector<float>> outAlone (count, std::vector<float> (blockSize));

        for (int b = 0; b < 200; ++b)
        {
            // From block 50 on, filter 1 glides towards 5000 Hz while the others hold still.
            if (b == 50)
                for (auto* f : { &grouped[1], &alone[1] })
                    f->setCutoff (5000.0f); // one member starts moving

            for (auto& channel : in)
                for (auto& x : channel)
                    x = random.nextBipolar();

            // The last filter reads the first one's input; filter 0 filters in place.
            std::vector<Filter*> filters;
            std::vector<const float*> ins;
            std::vector<float*> outs;
            for (size_t k = 0; k < count; ++k)
            {
                filters.push_back (&grouped[k]);
                ins.push_back (k + 1 == count ? in[0].data() : in[k].data());
                outs.push_back (outGrouped[k].data());
            }

            // The lone filters must run before ins[0] is redirected below; after that it points at
            // outGrouped[0], which processGroup overwrites.
            for (size_t k = 0; k < count; ++k)
                alone[k].process (ins[k], outAlone[k].data(), blockSize);

            // Filter 0's output buffer receives a copy of its input, so the group filters it in
            // place.
            std::copy (in[0].begin(), in[0].end(), outGrouped[0].begin());
            ins[0] = outGrouped[0].data();
            Filter::processGroup (filters.data(), ins.data(), outs.data(), static_cast<int> (count), blockSize);

            bool same = true;
            for (size_t k = 0; k < count && same; ++k)
            {
                same = outGrouped[k] == outAlone[k];
                EXPECT_TRUE (same) << "filter " << k << " block " << b;
            }
            // Stops at the first block that differs, since the later blocks would differ too.
            if (! same)
                break;
        }
    }
}
