#include <gtest/gtest.h>

#include "analog_engine/Panner.h"

#include <cmath>
#include <vector>

using namespace analog;

TEST (Panner, EqualPowerLawGivesTheEngineSineValues)
{
    struct Case { float pan; float left; float right; };
    // 0.6963496 is the engine sine's value at 45 degrees, not 0.7071.
    const Case cases[] { { 0.0f, 1.0f, 0.0f }, { 0.5f, 0.6963496f, 0.6963496f }, { 1.0f, 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        Panner panner;
        panner.setPan (c.pan);
        panner.jumpOnNextCall();

        std::vector<float> in (32, 1.0f), right (32);
        panner.process (in.data(), in.data(), right.data(), 32);   // left written over its input

        EXPECT_NEAR (in.back(), c.left, 1.0e-5f) << c.pan;
        EXPECT_NEAR (right.back(), c.right, 1.0e-5f) << c.pan;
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
    for (int b = 0; b < 69; ++b)   // 2208 samples; 50 ms is 2205
    {
        panner.process (in.data(), left.data(), right.data(), 32);
        rightTrace.insert (rightTrace.end(), right.begin(), right.end());
    }

    EXPECT_LT (rightTrace.front(), 0.001f);
    EXPECT_NEAR (rightTrace[2204], 1.0f - std::exp (-1.0f), 0.005f);
}
