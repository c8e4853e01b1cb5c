/*
 * Checks the formant path in three parts. The first is the search that turns a vowel position into
 * a table point and a fraction. The second is the band frequencies and gains interpolated between
 * points. The third is processFormantPath, which runs three band filters and writes their weighted
 * sum back over the bus.
 */
#include <gtest/gtest.h>

#include "analog_engine/FastMath.h"
#include "analog_engine/FormantFilter.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace analog;

TEST (FormantFilter, VowelSearchFindsThePointAndFractionAndStaysInsideTheTable)
{
    // clang-format off
    struct Case { float position; int index; float fraction; };
    // NaN compares false with every bound, and the expected result puts it at point 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // clang-format on

    // clang-format off
    const Case cases[] {
        { 0.0f, 0, 0.0f },  { 1.0f, 5, 0.0f },  { 0.33f, 1, 0.0f },
        { 0.95f, 4, 0.5f }, { 0.2f, 0, 0.2f / 0.33f }, { 0.6f, 2, 0.4f },
        // Out of range: a corrupt setting must not run the search off the table.
        { -1.0f, 0, 0.0f }, { 1.5f, 5, 0.0f }, { 1.0e9f, 5, 0.0f }, { inf, 5, 0.0f }, { nan, 0, 0.0f },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        const auto point = findVowelPoint (c.position);
        EXPECT_EQ (point.index, c.index) << c.position;
        EXPECT_NEAR (point.fraction, c.fraction, 1.0e-5f) << c.position;
    }
}

TEST (FormantFilter, BandsInterpolateFrequencyGeometricallyAndGainInDecibels)
{
    FormantPathSettings settings;
    settings.vowelPosition = 0.95f;      // halfway between points 4 and 5
    settings.frequencyNormalised = 0.5f; // one octave up
    settings.modulationOctaves = 0.5f;

    const auto bands = computeFormantBands (settings);
    // A frequencyNormalised of 0.5 (one octave) plus 0.5 modulation octaves makes 1.5 octaves, a
    // factor of 2^1.5 = 2*sqrt(2), or about 2.83.
    const double shift = 2.0 * std::sqrt (2.0);

    // Frequencies interpolate geometrically: halfway between two points gives the square root of
    // their product, for example sqrt(300*250), about 273.9 Hz, before the shift.
    EXPECT_NEAR (bands.cutoffHz[0], std::sqrt (300.0 * 250.0) * shift, 0.005 * bands.cutoffHz[0]);
    EXPECT_NEAR (bands.cutoffHz[1], std::sqrt (600.0 * 650.0) * shift, 0.005 * bands.cutoffHz[1]);
    EXPECT_NEAR (bands.cutoffHz[2], std::sqrt (1100.0 * 800.0) * shift, 0.005 * bands.cutoffHz[2]);
    // Gains interpolate in dB before conversion, so 11.5 dB is the midpoint of the two points'
    // values.
    EXPECT_NEAR (bands.gain[0], dbToGain (11.5f), 1.0e-4f);
    EXPECT_NEAR (bands.gain[1], dbToGain (10.0f), 1.0e-4f);
    EXPECT_NEAR (bands.gain[2], dbToGain (-5.5f), 1.0e-5f);

    settings.modeValue = 9; // "Formant6": half the gain of "Formant12"
    const auto half = computeFormantBands (settings);
    for (size_t b = 0; b < 3; ++b)
    {
        // Exact equality: mode 9 must scale the same gains by 0.5 and leave the cutoffs alone.
        EXPECT_EQ (half.gain[b], bands.gain[b] * 0.5f);
        EXPECT_EQ (half.cutoffHz[b], bands.cutoffHz[b]);
    }

    settings.modulationOctaves = 20.0f;
    // Shifts far beyond the audio range clamp the cutoffs to 22000 Hz at the top and 1 Hz at the
    // bottom.
    EXPECT_EQ (computeFormantBands (settings).cutoffHz[0], 22000.0f);
    settings.modulationOctaves = -20.0f;
    EXPECT_EQ (computeFormantBands (settings).cutoffHz[2], 1.0f);
}

TEST (FormantFilter, PathReplacesTheBusWithTheWeightedBandsTunedAsBandPasses)
{
    // A sine at the first formant of vowel point 0 (140 Hz): band 1 carries it,
    // bands 2 and 3 (1200 and 1500 Hz) hardly contribute.
    constexpr int blockSize = 64;
    // 1380 blocks are 88320 samples, just over one second.
    constexpr int blocks = 1380;  // one second at 88200 Hz
    FormantPathSettings settings; // "Formant12", drive 1, vowel 0, no shift

    Filter band1, band2, band3, alone;
    // The lone filter is set up the way the path is expected to tune band 1: 140 Hz, resonance
    // 3.8, drive gain 0.001 and mode bandPass2Plus2.
    alone.setCutoff (140.0f);
    alone.setResonance (3.8f);
    alone.setInputDrive (0.001f, 0.0f);
    alone.setMode (FilterMode::bandPass2Plus2);

    std::vector<float> bus (blockSize), reference (blockSize), b1 (blockSize), b2 (blockSize), b3 (blockSize);
    double sumPath = 0.0, sumAlone = 0.0;
    const float g1 = computeFormantBands (settings).gain[0];

    for (int b = 0, n = 0; b < blocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i, ++n)
            bus[size_t (i)] = 0.1f * static_cast<float> (std::sin (2.0 * M_PI * 140.0 * n / 88200.0));

        // The lone filter must run before the path, because the path overwrites bus with its
        // output.
        alone.process (bus.data(), reference.data(), blockSize);
        processFormantPath (settings, { &band1, &band2, &band3 }, bus.data(), { b1.data(), b2.data(), b3.data() }, blockSize);

        for (int i = 0; i < blockSize; ++i)
        {
            ASSERT_TRUE (std::isfinite (bus[size_t (i)]));
            ASSERT_EQ (b1[size_t (i)], reference[size_t (i)]); // side by side gives the same samples as alone
            // Only the second half is summed, after the resonant bands have settled.
            if (b > blocks / 2)
            {
                sumPath += double (bus[size_t (i)]) * bus[size_t (i)];
                sumAlone += double (g1 * reference[size_t (i)]) * (g1 * reference[size_t (i)]);
            }
        }
    }

    // Matching band 1 alone, scaled by its gain, to within 1 dB means bands 2 and 3 add little at
    // 140 Hz.
    EXPECT_NEAR (10.0 * std::log10 (sumPath / sumAlone), 0.0, 1.0);
}
