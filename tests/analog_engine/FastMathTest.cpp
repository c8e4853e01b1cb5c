/*
 * Checks the fast approximations and the random generator against fixed landmark values. Each
 * landmark case pairs a computed value with its expected value and an absolute tolerance, and a
 * tolerance of zero demands exact equality. The sine is then swept against std::sin over several
 * turns. The generator's output is recomputed draw by draw from its recurrence.
 */
#include <gtest/gtest.h>

#include "analog_engine/FastMath.h"

#include <cmath>

using namespace analog;

TEST (FastMath, LandmarksOfTheApproximations)
{
    // One landmark: the label printed on failure, the value under test, the value it must reach
    // and the allowed absolute difference.
    struct Case
    {
        const char* what;
        float actual;
        float expected;
        float tolerance;
    };

    // clang-format off
    const Case cases[] {
        { "fastExp2(0)",      fastExp2 (0.0f),      1.0f,        0.0f },
        { "fastExp2(1)",      fastExp2 (1.0f),      2.0f,        0.0f },
        { "fastExp2(0.5)",    fastExp2 (0.5f),      1.4133566f,  1.0e-6f },  // not sqrt 2: the polynomial's own value
        { "fastExp2(-1.5)",   fastExp2 (-1.5f),     1.4133566f / 4.0f, 1.0e-6f },
        { "fastExp2(-127)",   fastExp2 (-127.0f),   0.0f,        0.0f },
        { "fastExp2(128)",    fastExp2 (128.0f),    0x1.0p127f,  0.0f },     // saturates, never negative
        { "fastExp2(1000)",   fastExp2 (1000.0f),   0x1.0p127f,  0.0f },
        { "fastLog(1)",       fastLog (1.0f),       0.0f,        1.0e-6f },
        { "fastLog(2)",       fastLog (2.0f),       0.6931472f,  1.0e-6f },
        { "dbToGain(0)",      dbToGain (0.0f),      1.0f,        0.0f },
        { "dbToGain(6)",      dbToGain (6.0f),      1.9967f,     2.0e-4f },
        { "dbToGain(-20)",    dbToGain (-20.0f),    0.09972f,    2.0e-5f },
        { "fastSin(0)",       fastSin (0.0f),       0.0f,        1.0e-6f },
        { "fastSin(0.25)",    fastSin (0.25f),      1.0f,        0.012f },
        { "fastSin(0.75)",    fastSin (0.75f),     -1.0f,        0.012f },
        { "fastSin(-0.25)",   fastSin (-0.25f),    -1.0f,        0.012f },
        { "softClip(0)",      softClip (0.0f),      0.0f,        0.0f },
        { "softClip(2.1153)", softClip (2.1152873f), 1.0f,       1.0e-5f },
        { "softClip(-9)",     softClip (-9.0f),    -1.0f,        1.0e-5f },
    };
    // clang-format on

    for (const auto& c : cases)
        EXPECT_NEAR (c.actual, c.expected, c.tolerance) << c.what;

    // Past the clip point the output stays exactly at its ceiling, so a far larger input must give
    // the very same float.
    EXPECT_EQ (softClip (50.0f), softClip (2.1152873f));
}

TEST (FastMath, SineStaysWithinItsStatedErrorOverSeveralTurns)
{
    for (int i = -2000; i <= 2000; ++i)
    {
        // i runs over 4001 steps of 1/997, so t covers about -2.006 to 2.006; fastSin takes its
        // phase in turns, one period per unit, which is why std::sin is given 2*pi*t.
        const float t = static_cast<float> (i) / 997.0f;
        ASSERT_NEAR (fastSin (t), std::sin (2.0 * M_PI * t), 0.0115) << "t = " << t;
    }
}

TEST (RandomGenerator, FirstDrawsFromTheInitialStateAreFixedAndUniform)
{
    // Reference: the stated recurrence in 64-bit arithmetic, written out.
    std::uint64_t x = 0xCAFEBABEDEADBEEFull;
    // Default construction must start from the same state as x above, or the very first draw
    // already differs.
    RandomGenerator generator;

    double sum = 0.0;
    constexpr int draws = 100000;

    for (int i = 0; i < draws; ++i)
    {
        x = x * 0x27BB2EE687B0B0FDull + 0xB504F32Dull;
        // The shift comes from the top three bits of the state, 0 to 7, so it runs from 29 down to
        // 22; for example, top bits 5 give x >> 24.
        const auto expected = static_cast<std::uint32_t> (x >> (29 - (x >> 61)));
        ASSERT_EQ (generator.next(), expected) << "draw " << i;
        sum += static_cast<double> (expected) / 4294967296.0;
    }

    // Uniform output: the mean of [0, 1) draws is near one half (a reading of
    // the output rule that kept only high bits would sit near 0).
    EXPECT_NEAR (sum / draws, 0.5, 0.01);
}

TEST (RandomGenerator, BipolarAndUnipolarRanges)
{
    RandomGenerator generator;
    for (int i = 0; i < 10000; ++i)
    {
        // clang-format off
        const float u = generator.nextUnipolar();
        // Both draws come from the same generator in turn, so each range is checked on interleaved
        // values.
        const float b = generator.nextBipolar();
        ASSERT_GE (u, 0.0f);  ASSERT_LE (u, 1.0f);
        ASSERT_GE (b, -1.0f); ASSERT_LE (b, 1.0f);
        // clang-format on
    }
}
