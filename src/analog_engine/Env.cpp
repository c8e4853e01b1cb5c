#include "analog_engine/Env.h"

#include "analog_engine/FastMathLanes.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace analog
{
namespace
{
// A curve this close to one half is drawn as a straight line: the
// exponential form would divide by (1 - r), which vanishes there.
bool isStraight (float curve) noexcept
{
    const float distance = curve - 0.5f;
    return (distance < 0.0f ? -distance : distance) < 0.001f;
}
}

Env::Env() noexcept
{
    returnToIdle();
}

void Env::prepare (const Setup& setup) noexcept
{
    blockSize = setup.blockSize;
    samplePeriod = setup.samplePeriodSeconds;
    outputSmoothing = setup.outputSmoothing;

    // Every rate depends on the sample period.
    changed |= delayTimeChanged | attackTimeChanged | decayTimeChanged | sustainTimeChanged | releaseTimeChanged;
}

//==============================================================================
template <typename T>
void Env::write (T& field, T value, std::uint32_t flag) noexcept
{
    if (field != value)
    {
        field = value;
        changed |= flag;
    }
}

// clang-format off
void Env::setGate (bool open) noexcept                { write (gate, open, gateChanged); }
void Env::setDelayTime (float seconds) noexcept       { write (delayTime, seconds, delayTimeChanged); }
void Env::setAttackTime (float seconds) noexcept      { write (attackTime, seconds, attackTimeChanged); }
void Env::setDecayTime (float seconds) noexcept       { write (decayTime, seconds, decayTimeChanged); }
void Env::setSustainLevel (float level) noexcept      { write (sustainLevel, level, sustainLevelChanged); }
void Env::setSustainTime (float seconds) noexcept     { write (sustainTime, seconds, sustainTimeChanged); }
void Env::setReleaseTime (float seconds) noexcept     { write (releaseTime, seconds, releaseTimeChanged); }
void Env::setAttackCurve (float curve) noexcept       { write (attackCurve, curve, attackCurveChanged); }
void Env::setDecayCurve (float curve) noexcept        { write (decayCurve, curve, decayCurveChanged); }
void Env::setSustainCurve (float curve) noexcept      { write (sustainCurve, curve, sustainCurveChanged); }
void Env::setReleaseCurve (float curve) noexcept      { write (releaseCurve, curve, releaseCurveChanged); }
void Env::setLoopMode (int mode) noexcept             { write (loopMode, mode, loopModeChanged); }
void Env::setStartLevel (float level) noexcept        { write (startLevel, level, startLevelChanged); }
void Env::setPeakLevel (float level) noexcept         { write (peakLevel, level, peakLevelChanged); }
void Env::setSustainEndLevel (float level) noexcept   { write (sustainEndLevel, level, sustainEndLevelChanged); }
void Env::setReleaseLevel (float level) noexcept      { write (releaseLevel, level, releaseLevelChanged); }
// clang-format on

//==============================================================================
float Env::rateFor (float seconds) const noexcept
{
    // A zero time completes its stage at the first sample.
    return seconds > 0.0f ? samplePeriod / seconds : std::numeric_limits<float>::infinity();
}

float Env::segmentValue() const noexcept
{
    if (exponent == 0.0f)
        return span * stagePhase + offset;

    return span * fastExp2 (exponent * stagePhase * log2e) + offset;
}

float Env::updateCoeff (float x, bool recompute) noexcept
{
    if (stage < attack)
    {
        span = offset = exponent = 0.0f;
        return x;
    }

    if (recompute || stagePhase != 0.0f)
        x = segmentValue();

    const float curve = curves[stage];
    const float target = levels[stage];

    if (! isStraight (curve))
    {
        // value(phase) = span * r^(2 phase) + offset runs from x at phase 0 to
        // the target at phase 1.
        const float r = curve / (1.0f - curve);
        span = (x - target) * ((1.0f - curve) / (1.0f - r));
        offset = x - span;
        exponent = 2.0f * fastLog (r);
    }
    else
    {
        span = target - x;
        offset = x;
        exponent = 0.0f;
    }

    return x;
}

void Env::beginStage (int newStage) noexcept
{
    stage = newStage;
    const float x = updateCoeff (0.0f, true); // where the previous segment stands
    stagePhase = 0.0f;
    stageIncrement = rates[newStage];
    output = x;
}

void Env::restartAttackFromStartLevel() noexcept
{
    stage = attack;
    stagePhase = 0.0f;
    const float x = updateCoeff (startLevel, false);
    stageIncrement = rates[attack];
    output = x;
}

void Env::returnToAttack() noexcept
{
    if (hardRestart)
        restartAttackFromStartLevel();
    else
        beginStage (attack);
}

void Env::rephase() noexcept
{
    // The new segment starts at the present value x; find the phase at which
    // it has that value. Exactly that is phase 0, but when the span is tiny
    // against x the subtraction in the ratio can round to zero or flip sign,
    // and the logarithm of that would throw the phase far outside its stage
    // (stalling or skipping it). Such a ratio means "at the start".
    const float x = updateCoeff (0.0f, true);

    if (span == 0.0f)
        return;

    const float ratio = (x - offset) / span;
    float newPhase = 0.0f;

    if (exponent != 0.0f)
    {
        if (ratio > 0.0f && ratio < std::numeric_limits<float>::infinity())
            newPhase = fastLog (ratio) / exponent;
    }
    else
    {
        newPhase = ratio;
    }

    stagePhase = newPhase > 0.0f ? (newPhase < 1.0f ? newPhase : 1.0f) : 0.0f;
}

//==============================================================================
void Env::updateCoefficients() noexcept
{
    const auto changedRate = [this] (std::uint32_t flag, int rateStage, float seconds) {
        if ((changed & flag) == 0)
            return;

        rates[rateStage] = rateFor (seconds);

        if (stage == rateStage)
            stageIncrement = rates[rateStage];
    };

    changedRate (delayTimeChanged, delay, delayTime);
    changedRate (attackTimeChanged, attack, attackTime);
    changedRate (decayTimeChanged, decay, decayTime);
    changedRate (releaseTimeChanged, release, releaseTime);

    if (changed & sustainLevelChanged)
    {
        levels[decay] = sustainLevel;

        if (stage == decay)
            rephase();
        else if (stage == sustain)
            updateCoeff (sustainLevel, false);
    }

    if (changed & sustainTimeChanged)
    {
        // An infinite sustain stands still; a zero one ends at once.
        rates[sustain] = sustainTime == holdForever ? 0.0f : rateFor (sustainTime);

        if (stage == sustain)
            stageIncrement = rates[sustain];
    }

    const auto changedCurve = [this] (std::uint32_t flag, int curveStage, float curve) {
        if ((changed & flag) == 0)
            return;

        curves[curveStage] = curve;

        if (stage == curveStage)
            rephase();
    };

    changedCurve (attackCurveChanged, attack, attackCurve);
    changedCurve (decayCurveChanged, decay, decayCurve);
    changedCurve (sustainCurveChanged, sustain, sustainCurve);
    changedCurve (releaseCurveChanged, release, releaseCurve);

    if (changed & startLevelChanged)
    {
        levels[delay] = startLevel;

        if (stage == attack)
            updateCoeff (startLevel, false);
    }

    if (changed & peakLevelChanged)
    {
        levels[attack] = peakLevel;

        if (stage == attack)
            rephase();
        else if (stage == decay)
            updateCoeff (peakLevel, false);
    }

    if (changed & sustainEndLevelChanged)
    {
        levels[sustain] = sustainEndLevel;

        if (stage == sustain)
            rephase();
        else if (stage == release)
            updateCoeff (sustainEndLevel, false);
    }

    if (changed & releaseLevelChanged)
    {
        levels[release] = levels[finished] = releaseLevel;

        if (stage == release)
            rephase();
    }

    changed = 0;
}

void Env::returnToIdle() noexcept
{
    changed = allChanged;
    updateCoefficients();

    gate = false;
    previousGate = false;
    stage = idle;
    firstCycle = true;
    stageIncrement = stagePhase = span = offset = 0.0f;
    output = 0.0f;
}

//==============================================================================
void Env::completeStage() noexcept
{
    switch (stage)
    {
        case delay:
            if (hardRestart)
                restartAttackFromStartLevel();
            else
                beginStage (attack);
            break;

        case attack:
            beginStage (! firstCycle && loopMode == 3 ? release : decay);
            break;

        case decay:
            if (loopMode == 1)
                returnToAttack();
            else
                beginStage (loopMode == 2 || oneShot ? release : sustain);
            break;

        case sustain:
            beginStage (idle);
            break;

        case release:
        {
            bool again = false;

            if (loopMode == 3)
            {
                again = firstCycle || freeRun;
                firstCycle = false;
            }
            else if (loopMode == 2)
            {
                again = gate;
            }

            if (again)
                returnToAttack();
            else
                beginStage (finished);
            break;
        }

        default: // finished holds the release level
            break;
    }
}

void Env::handleGate() noexcept
{
    bool releaseRunsWithGateOpen = false;

    if (! gate)
    {
        if (stage != idle && stage != release && stage != finished && (firstCycle || loopMode != 3))
            beginStage (release);
    }
    else
    {
        if (! previousGate && (stage == idle || stage == finished))
            beginStage (delay);

        if (stage == release)
        {
            if (loopMode == 0 && ! previousGate)
                beginStage (attack); // from the current value, never a hard restart
            else
                releaseRunsWithGateOpen = true;
        }
    }

    // One-shot skips (or leaves) the sustain at the next sample.
    if (! releaseRunsWithGateOpen && oneShot && stage == sustain)
        stagePhase = std::numeric_limits<float>::infinity();
}

int Env::followSegment (float* out, int i) noexcept
{
    // Only a segment whose phase grows with every sample (a positive normal
    // increment), up to the sample that reaches the end of its stage: for
    // those samples the per-sample step of `process` is the segment's value
    // at the new phase, and nothing else changes. The phases are a chain of
    // additions; their values do not depend on each other.
    if (span == 0.0f || ! (stageIncrement >= std::numeric_limits<float>::min()))
        return i;

    constexpr int most = timing::blockSize;
    float phases[most];
    float p = stagePhase;
    int n = 0;
    for (; n < most && i + n < blockSize; ++n)
    {
        const float next = p + stageIncrement;
        if (next >= 1.0f)
            break;
        phases[n] = p = next;
    }

    if (n == 0)
        return i;

    float* o = out + i;
    int j = 0;
    if (exponent == 0.0f)
    {
        for (; j < n; ++j)
            o[j] = span * phases[j] + offset;
    }
    else
    {
        // segmentValue, four samples at a time: the same operations in the same order.
        const Lanes spanLanes = splat (span), offsetLanes = splat (offset), exponentLanes = splat (exponent);
        for (; j + laneWidth <= n; j += laneWidth)
        {
            Lanes phase;
            std::memcpy (&phase, phases + j, sizeof (phase));
            const Lanes v = spanLanes * fastExp2Lanes (exponentLanes * phase * log2e) + offsetLanes;
            std::memcpy (o + j, &v, sizeof (v));
        }

        for (; j < n; ++j)
            o[j] = span * fastExp2 (exponent * phases[j] * log2e) + offset;
    }

    stagePhase = p;
    output = o[n - 1];
    return i + n;
}

void Env::process (float* out) noexcept
{
    updateCoefficients();
    handleGate();

    // A stage that stands still (a held sustain) has one segment value for the
    // whole block: only the output smoothing moves. The same steps as below
    // without the per-sample segment work (+0 plus 0 stays +0, below 1).
    if (stage != idle && stageIncrement == 0.0f && std::bit_cast<std::uint32_t> (stagePhase) == 0u)
    {
        const float base = span != 0.0f ? segmentValue() : offset;
        const float smoothing = outputSmoothing;
        float o = output;

        if (std::bit_cast<std::uint32_t> (base + (o - base) * smoothing) == std::bit_cast<std::uint32_t> (o))
        {
            // The smoothing has settled: every step gives the same value.
            for (int i = 0; i < blockSize; ++i)
                out[i] = o;
        }
        else
        {
            for (int i = 0; i < blockSize; ++i)
            {
                o = base + (o - base) * smoothing;
                out[i] = o;
            }
        }

        output = o;
        previousGate = gate;
        return;
    }

    int i = 0;

    while (i < blockSize && stage != idle)
    {
        i = followSegment (out, i);
        if (i == blockSize)
            break;

        stagePhase += stageIncrement;

        if (stagePhase >= 1.0f)
        {
            stagePhase = 1.0f;
            completeStage();

            if (stage == idle)
                break;
        }

        float v;

        if (span != 0.0f)
        {
            v = segmentValue();

            if (stagePhase == 0.0f && stageIncrement == 0.0f)
                v += (output - v) * outputSmoothing;
        }
        else
        {
            v = offset + (output - offset) * outputSmoothing;
        }

        out[i] = output = v;
        ++i;
    }

    if (i < blockSize || stage == idle)
    {
        for (; i < blockSize; ++i)
            out[i] = 0.0f;

        output = 0.0f;
    }

    previousGate = gate;
}
}
