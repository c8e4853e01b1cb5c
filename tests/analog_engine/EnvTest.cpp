/*
 * Tests analog::Env, an envelope generator, by calling process once per step and reading the
 * values it writes along with getStage, getGate and getStagePhase. Each test calls prepare first,
 * then sets times, curves, levels and loop flags, then opens the gate before rendering. Most tests
 * use perSample, so stage times count calls. One table-driven test records the stage sequence of
 * each loop mode, and the rest check values, curve shapes, continuity when settings change
 * mid-stage, a re-phasing edge case and returnToIdle.
 */
#include <gtest/gtest.h>

#include "analog_engine/Env.h"

#include <cmath>
#include <string>
#include <vector>

using analog::Env;

namespace
{
// One sample per call and a sample period of 1 s: times are in samples.
constexpr Env::Setup perSample { 1, 1.0f, 0.5f };

// Passes a single float, so it suits only setups that write one value per call, such as perSample
// and, as used below, controlRate.
float step (Env& env)
{
    float out = 0.0f;
    env.process (&out);
    return out;
}

std::vector<float> render (Env& env, int numSamples)
{
    std::vector<float> out (static_cast<size_t> (numSamples));
    for (auto& v : out)
        v = step (env);
    return out;
}

// The greatest absolute difference between neighbouring values, used as the continuity measure; it
// is 0 for fewer than two values.
float largestStep (const std::vector<float>& values)
{
    float largest = 0.0f;
    for (size_t i = 1; i < values.size(); ++i)
        largest = std::max (largest, std::abs (values[i] - values[i - 1]));
    return largest;
}

// closeAt and reopenAt of -1 never match a call index, since calls count from 0.
struct SequenceCase
{
    const char* name;
    int loopMode;
    bool oneShot, freeRun;
    float delay, attack, decay, sustainTime, release;
    int closeAt, reopenAt, calls;
    const char* expected; // stage after each call, repeats collapsed, '|' where the gate changes
};

// Delay 2, attack/decay/release 4 samples (powers of two keep the phase sums exact).
// The gate opens before call 0 and closes before call 20.
// clang-format off
const SequenceCase sequenceCases[] {
    { "plain envelope",                         0, false, false, 2, 4, 4, Env::holdForever, 4, 20, -1, 40, "1234|56" },
    { "attack-decay loop until release",        1, false, false, 2, 4, 4, Env::holdForever, 4, 20, -1, 40, "123232|56" },
    { "attack-decay-release loop",              2, false, false, 2, 4, 4, Env::holdForever, 4, 20, -1, 40, "123523|56" },
    { "first cycle, then one attack-release",   3, false, false, 2, 4, 4, Env::holdForever, 4, 20, -1, 40, "1234|5256" },
    { "free-run attack-release for ever",       3, false, true,  2, 4, 4, Env::holdForever, 4, 20, -1, 60, "1234|52525252525" },
    { "one-shot ignores the held gate",         0, true,  false, 2, 4, 4, Env::holdForever, 4, 20, -1, 40, "12356|6" },
    { "finite sustain ends in silence",         0, false, false, 2, 4, 4, 8.0f,             4, 20, -1, 40, "12340|0" },
    { "zero-length stages",                     0, false, false, 0, 0, 0, Env::holdForever, 0, 20, -1, 40, "234|6" },
    { "re-opened gate re-attacks (plain)",      0, false, false, 2, 4, 4, Env::holdForever, 4, 20, 22, 40, "1234|5|234" },
    { "re-opened gate lets the release run",    1, false, false, 2, 4, 4, Env::holdForever, 4, 20, 22, 40, "123232|5|56" },
};
// clang-format on
}

TEST (Env, StageSequencesOfEveryLoopMode)
{
    for (const auto& c : sequenceCases)
    {
        SCOPED_TRACE (c.name);

        Env env;
        env.prepare (perSample);
        env.setLoopMode (c.loopMode);
        env.setOneShot (c.oneShot);
        env.setFreeRun (c.freeRun);
        env.setDelayTime (c.delay);
        env.setAttackTime (c.attack);
        env.setDecayTime (c.decay);
        env.setSustainLevel (0.5f);
        env.setSustainTime (c.sustainTime);
        env.setReleaseTime (c.release);
        env.setGate (true);

        std::string stages;

        for (int call = 0; call < c.calls; ++call)
        {
            // The gate changes before that call runs. The bar goes in before the call's digit, so
            // a stage that carries on across the change still shows, as in the one-shot "12356|6".
            if (call == c.closeAt || call == c.reopenAt)
            {
                env.setGate (call == c.reopenAt);
                stages += '|';
            }

            step (env);
            // Relies on every stage number being a single digit.
            const char digit = static_cast<char> ('0' + env.getStage());

            // Collapses repeats, so a stage held for many calls appears once.
            if (stages.empty() || stages.back() != digit)
                stages += digit;
        }

        EXPECT_EQ (stages, c.expected);
    }
}

TEST (Env, ZeroLengthStagesStillPassThroughEachTarget)
{
    Env env;
    env.prepare (perSample);
    env.setSustainLevel (0.5f);
    env.setGate (true);

    // With every time at zero, each call advances exactly one stage and returns that stage's
    // starting target.
    EXPECT_EQ (step (env), 0.0f);            // attack begins at the start level
    EXPECT_NEAR (step (env), 1.0f, 1.0e-6f); // decay begins at the peak
    EXPECT_NEAR (step (env), 0.5f, 1.0e-6f); // sustain
    EXPECT_EQ (env.getStage(), Env::sustain);
}

TEST (Env, StraightAttackRisesByEqualStepsAndDecayStartsAtThePeak)
{
    Env env;
    env.prepare (Env::audioRate);
    env.setAttackTime (0.01f); // 441 samples at 44100 Hz
    env.setDecayTime (0.1f);
    env.setSustainLevel (0.5f);
    env.setGate (true);

    std::vector<float> out (15 * 32);
    for (size_t block = 0; block < 15; ++block)
        env.process (out.data() + block * 32);

    // Stops at 440 because which of the samples 441 or 442 ends the attack depends on rounding, as
    // the check below allows.
    for (int k = 0; k < 440; ++k)
        ASSERT_NEAR (out[(size_t) k], static_cast<float> (k) / 441.0f, 1.0e-4f) << "sample " << k;

    // One of the next two samples completes the attack; the decay begins at the peak.
    EXPECT_NEAR (std::max (out[441], out[442]), 1.0f, 1.0e-4f);
    EXPECT_LT (out[470], out[450]);
}

TEST (Env, CurvedAttackCoversFourFifthsAtHalfTimeAndEndsOnTarget)
{
    Env env;
    env.prepare (perSample);
    env.setAttackTime (1000.0f);
    env.setDecayTime (1000.0f);
    env.setAttackCurve (0.2f);
    env.setSustainLevel (0.0f);
    env.setGate (true);

    // 1002 calls are the 1000-sample attack plus two more, enough to enter the decay.
    const auto out = render (env, 1002);

    EXPECT_NEAR (out[500], 0.8f, 0.005f);
    EXPECT_EQ (env.getStage(), Env::decay);
    const float peak = *std::max_element (out.begin(), out.end());
    EXPECT_NEAR (peak, 1.0f, 0.002f);
}

TEST (Env, ReleaseDuringAttackStartsFromTheCurrentValue)
{
    Env env;
    env.prepare (perSample);
    env.setAttackTime (100.0f);
    env.setReleaseTime (100.0f);
    env.setGate (true);

    auto out = render (env, 40);
    env.setGate (false);
    const auto released = render (env, 20);
    out.insert (out.end(), released.begin(), released.end());

    EXPECT_EQ (env.getStage(), Env::release);
    EXPECT_LT (out[45], out[39]);
    // The attack rises about 0.01 per sample (1 over 100 samples), so 0.011 admits that ramp but
    // not a jump to the peak or to zero at the gate change.
    EXPECT_LT (largestStep (out), 0.011f); // no jump to the peak or to zero
}

TEST (Env, FiniteSustainFallsToZeroThenGoesSilentWithTheGateOpen)
{
    Env env;
    env.prepare (Env::controlRate);
    env.setAttackTime (0.0f);
    env.setDecayTime (0.0f);
    env.setSustainLevel (0.5f);
    env.setSustainTime (2.0f);
    env.setGate (true);

    constexpr float blocksPerSecond = 44100.0f / 32.0f;
    // int (2.2 × 1378.125) gives 3031 calls, past the 2 s sustain, so the stage has reached idle.
    const auto out = render (env, static_cast<int> (2.2f * blocksPerSecond));

    EXPECT_NEAR (out[2], 0.5f, 1.0e-3f);
    // The zero-length attack and decay take the first two calls, so sustain starts at call 2. One
    // second later the straight two-second fall from 0.5 is halfway, at 0.25.
    EXPECT_NEAR (out[static_cast<size_t> (blocksPerSecond) + 2], 0.25f, 2.0e-3f); // straight fall over 2 s
    EXPECT_EQ (env.getStage(), Env::idle);
    // Running out of sustain does not close the gate.
    EXPECT_TRUE (env.getGate());
    EXPECT_EQ (out.back(), 0.0f);
}

TEST (Env, SettingChangesMidStageKeepTheOutputContinuous)
{
    Env env;
    env.prepare (perSample);
    env.setAttackTime (10.0f);
    env.setDecayTime (400.0f);
    env.setDecayCurve (0.2f);
    env.setSustainLevel (0.2f);
    env.setGate (true);

    auto out = render (env, 60);
    ASSERT_EQ (env.getStage(), Env::decay);

    env.setSustainLevel (0.8f); // the decay re-aims from where it stands
    env.setDecayCurve (0.5f);   // and changes shape without a jump
    const auto after = render (env, 2000);
    out.insert (out.end(), after.begin(), after.end());

    // Skips the 10-sample attack, whose steps of about 0.1 would exceed the bound.
    EXPECT_LT (largestStep (std::vector<float> (out.begin() + 20, out.end())), 0.01f);
    EXPECT_EQ (env.getStage(), Env::sustain);
    EXPECT_NEAR (out.back(), 0.8f, 1.0e-3f);
}

TEST (Env, SustainLevelChangeDuringEndlessSustainGlides)
{
    Env env;
    env.prepare (perSample);
    env.setSustainLevel (0.5f);
    env.setGate (true);
    render (env, 10);
    ASSERT_EQ (env.getStage(), Env::sustain);

    env.setSustainLevel (1.0f);
    const float first = step (env);

    EXPECT_GT (first, 0.5f);
    EXPECT_LT (first, 1.0f); // smoothed, not stepped
    const auto later = render (env, 60);
    EXPECT_NEAR (later.back(), 1.0f, 1.0e-3f);
}

// Re-phasing takes the logarithm of a ratio that rounding can make zero. A
// curve close to 1 gives a span far below the resolution of the present
// value; the phase must then restart at 0 rather than at about -2.8, which
// would stretch the stage to almost four times its length.
TEST (Env, RephasingWithARatioRoundedToZeroKeepsTheStageLength)
{
    Env env;
    env.prepare (perSample);
    env.setAttackTime (100.0f);
    env.setDecayTime (100.0f);
    env.setGate (true);

    const auto before = render (env, 51);
    // Applied at sample 51, about halfway through the 100-sample attack.
    env.setAttackCurve (0.9999999f);
    const float firstAfter = step (env);

    EXPECT_NEAR (firstAfter, before.back(), 0.02f);
    EXPECT_GE (env.getStagePhase(), 0.0f);
    EXPECT_LE (env.getStagePhase(), 1.0f);

    int samplesToDecay = 1;
    // The cap of 1000 ends the loop if the stage never leaves attack.
    while (env.getStage() == Env::attack && samplesToDecay < 1000)
    {
        const float v = step (env);
        ASSERT_TRUE (std::isfinite (v));
        ++samplesToDecay;
    }

    // A restart at phase 0 needs at most about 100 more samples, and 102 leaves room for rounding.
    // A phase near -2.8 would keep the attack running for hundreds of samples.
    EXPECT_LE (samplesToDecay, 102);
}

TEST (Env, ReturnToIdleSilencesAndWaitsForTheGate)
{
    Env env;
    env.prepare (perSample);
    env.setGate (true);
    render (env, 5);

    // returnToIdle also closes the gate, so the envelope stays silent until setGate opens it
    // again.
    env.returnToIdle();
    EXPECT_EQ (env.getStage(), Env::idle);
    EXPECT_FALSE (env.getGate());
    EXPECT_EQ (step (env), 0.0f);
    EXPECT_EQ (env.getStage(), Env::idle);
}
