/*
 * Checks the panner's equal-power gains, its 50 ms glide after a pan change and that processing
 * two panners together with processPair gives exactly the samples each gives alone. Each panner
 * keeps its own glide state, so jumpOnNextCall and setPan must come before the process call they
 * should affect.
 */
#include <gtest/gtest.h>

#include "analog_engine/Panner.h"

#include <cmath>
#include <vector>

using namespace analog;

TEST (Panner, EqualPowerLawGivesTheEngineSineValues)
{
    // clang-format off
    struct Case { float pan; float left; float right; };
    // 0.6963496 is the engine sine's value at 45 degrees, not 0.7071.
    const Case cases[] { { 0.0f, 1.0f, 0.0f }, { 0.5f, 0.6963496f, 0.6963496f }, { 1.0f, 0.0f, 1.0f } };
    // clang-format on

    for (const auto& c : cases)
    {
        Panner panner;
        panner.setPan (c.pan);
        // Without the jump the gains would glide from their start values, and the first sample
        // would not yet hold the target gain.
        panner.jumpOnNextCall();

        std::vector<float> in (32, 1.0f), right (32);
        // Passing the input as the left output checks that the panner works in place.
        panner.process (in.data(), in.data(), right.data(), 32); // left written over its input

        EXPECT_NEAR (in.back(), c.left, 1.0e-5f) << c.pan;
        EXPECT_NEAR (right.back(), c.right, 1.0e-5f) << c.pan;
        // The first sample matching the last shows that the jump applies from sample zero.
        EXPECT_NEAR (in.front(), c.left, 1.0e-5f) << c.pan;
    }
}

TEST (Panner, APanChangeWithoutJumpGlidesWithA50msTimeConstant)
{
    Panner panner;
    panner.setPan (0.0f);
    panner.jumpOnNextCall();
    std::vector<float> in (32, 1.0f), left (32), right (32);
    panner.process (in.data(), left.data(), right.data(), 32);

    panner.setPan (1.0f);
    std::vector<float> rightTrace;
    // At 44.1 kHz, 50 ms is 2205 samples, so 69 blocks of 32 (2208 samples) just cover one time
    // constant.
    for (int b = 0; b < 69; ++b) // 2208 samples; 50 ms is 2205
    {
        panner.process (in.data(), left.data(), right.data(), 32);
        rightTrace.insert (rightTrace.end(), right.begin(), right.end());
    }

    EXPECT_LT (rightTrace.front(), 0.001f);
    // After one time constant an exponential glide from 0 to 1 has reached 1 - e^-1, about 0.632.
    // Index 2204 is the 2205th sample.
    EXPECT_NEAR (rightTrace[2204], 1.0f - std::exp (-1.0f), 0.005f);
}

TEST (Panner, TwoPannersInOneLoopGiveTheSameSamplesAsEachAlone)
{
    Panner pair1, pair2, alone1, alone2;
    std::vector<float> in1 (32), in2 (32);
    for (size_t i = 0; i < 32; ++i)
    {
        in1[i] = std::sin (0.3f * static_cast<float> (i));
        in2[i] = std::cos (0.2f * static_cast<float> (i));
    }

    for (int block = 0; block < 20; ++block)
    {
        const float pan1 = 0.5f + 0.4f * std::sin (0.7f * static_cast<float> (block));
        // This pan steps through 0, 0.5 and 1, so it changes every block. At block 5 both copies
        // jump instead of gliding.
        const float pan2 = static_cast<float> (block % 3) * 0.5f;
        pair1.setPan (pan1);
        alone1.setPan (pan1);
        pair2.setPan (pan2);
        alone2.setPan (pan2);
        if (block == 5)
        {
            pair2.jumpOnNextCall();
            alone2.jumpOnNextCall();
        }

        std::vector<float> l1 (32), r1 (32), l2 (32), r2 (32), el1 (32), er1 (32), el2 (32), er2 (32);
        Panner::processPair (pair1, in1.data(), l1.data(), r1.data(), pair2, in2.data(), l2.data(), r2.data(), 32);
        alone1.process (in1.data(), el1.data(), er1.data(), 32);
        alone2.process (in2.data(), el2.data(), er2.data(), 32);

        // Comparing the vectors compares every float for exact equality, so the paired loop must
        // match bit for bit.
        ASSERT_EQ (l1, el1) << block;
        ASSERT_EQ (r1, er1) << block;
        ASSERT_EQ (l2, el2) << block;
        ASSERT_EQ (r2, er2) << block;
    }
}
