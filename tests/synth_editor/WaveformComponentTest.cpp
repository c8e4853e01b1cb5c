/*
 * Tests the picture's curve by reading back the y of each lineTo point in the path it builds, one
 * point per column. A two-cycle sine repeats after half the width and spans a quarter to three
 * quarters of the height. A rectangle is high for its pulse width, and an unknown shape lies flat
 * along the bottom. The noise test checks three things: building two selector components leaves
 * the engine's shared generator untouched, both pictures hold the same 500 steps and 500 ramp
 * values that a fresh generator yields in that order, and stepped noise draws one level per step.
 */
#include "synth_editor/LCDWaveformSelComponent.h"

#include "analog_engine/FastMath.h"

#include <gtest/gtest.h>

namespace
{
/** The y of every column the curve visits, in order. */
std::vector<float> columnHeights (const WaveformComponent& picture, int width, int height)
{
    // Only lineTo points are kept, so the path's opening moveTo is left out; a width of 200 is
    // expected to give 200 heights.
    std::vector<float> heights;
    const auto curve = picture.createCurve (width, height);
    juce::Path::Iterator it (curve);
    while (it.next())
        if (it.elementType == juce::Path::Iterator::lineTo)
            heights.push_back (it.y1);
    return heights;
}
} // namespace

TEST (WaveformPicture, ASineOfTwoCyclesRepeatsAfterHalfTheWidth)
{
    WaveformComponent picture;
    picture.cycles = 2.0f;
    const auto y = columnHeights (picture, 200, 100);
    ASSERT_EQ (y.size(), 200u);

    // With 200 columns and two cycles, columns i and i + 100 are exactly one cycle apart.
    for (size_t i = 0; i < 100; ++i)
        EXPECT_NEAR (y[i], y[i + 100], 0.01f) << i;
    EXPECT_NEAR (*std::min_element (y.begin(), y.end()), 25.0f, 0.01f) << "amplitude 0.5 reaches a quarter from the top";
    EXPECT_NEAR (*std::max_element (y.begin(), y.end()), 75.0f, 0.01f);
    // A sine at phase 0 sits on the middle line: 50 for a height of 100.
    EXPECT_NEAR (y[0], 50.0f, 0.01f);
}

TEST (WaveformPicture, ARectangleIsHighForItsPulseWidthOfEachCycle)
{
    WaveformComponent picture;
    picture.waveType = WaveformComponent::rectangle;
    picture.pulseWidth = 0.25f;
    const auto y = columnHeights (picture, 100, 100);

    for (size_t i = 0; i < 100; ++i)
    {
        if (i == 25)
            continue; // the edge column sits on the rounding of 2 pi / 4
        // Smaller y is higher. For a height of 100, high is 25 and low is 75, the same
        // half-amplitude band the sine uses.
        EXPECT_FLOAT_EQ (y[i], i < 25 ? 25.0f : 75.0f) << i;
    }
}

TEST (WaveformPicture, AnUnknownShapeIsAFlatLineAlongTheBottom)
{
    WaveformComponent picture;
    // No named shape uses this type value, so the picture draws every column at y equal to the
    // height.
    picture.waveType = 7;
    for (auto y : columnHeights (picture, 50, 80))
        EXPECT_FLOAT_EQ (y, 80.0f);
}

TEST (WaveformPicture, NoiseComesFromAGeneratorOfItsOwnWithTheEnginesRuleAndSeed)
{
    const auto engineStateBefore = analog::engineRandom().currentState();
    LCDWaveformSelComponent first ("Waveform Selection1"), second ("Waveform Selection2");
    EXPECT_EQ (analog::engineRandom().currentState(), engineStateBefore) << "the audio thread's generator is untouched";

    auto& picture = first.waveform;
    ASSERT_EQ (picture.noiseSteps.size(), 500u);
    ASSERT_EQ (picture.noiseRamp.size(), 500u);

    // A generator built fresh must give the same sequence: the 500 steps first, then the 500 ramp
    // values.
    analog::RandomGenerator reference;
    for (auto value : picture.noiseSteps)
        EXPECT_EQ (value, reference.nextBipolar());
    for (auto value : picture.noiseRamp)
    {
        EXPECT_EQ (value, reference.nextBipolar());
        EXPECT_TRUE (value >= -1.0f && value < 1.0f);
    }
    EXPECT_EQ (second.waveform.noiseSteps, picture.noiseSteps) << "every picture shows the same noise";

    // One cycle from phase 0 steps through seven noise values.
    picture.waveType = WaveformComponent::steppedNoise;
    const auto y = columnHeights (picture, 100, 100);
    std::vector<float> levels;
    for (auto value : y)
        if (levels.empty() || levels.back() != value)
            levels.push_back (value);
    // Counts runs of equal consecutive heights. Two neighbouring steps with the same value would
    // merge into one run.
    ASSERT_EQ (levels.size(), 7u);
    // For a height of 100, a noise value v maps to 100 - (v + 1) * 25: v = -1 gives 100 and v = 1
    // gives 50.
    for (size_t k = 0; k < 7; ++k)
        EXPECT_FLOAT_EQ (levels[k], 100.0f - (picture.noiseSteps[k] + 1.0f) * 0.5f * 50.0f);
}
