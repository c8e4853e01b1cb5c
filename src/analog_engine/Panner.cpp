/*
 * Turns a pan position into equal-power left and right gains once per block, then glides the
 * current gains toward them one sample at a time while scaling the input. `startBlock` computes
 * the targets and applies a pending jump; `process` and `processPair` both call it first, and both
 * leave the glided gains in the members for the next block.
 */
#include "analog_engine/Panner.h"

#include "analog_engine/FastMath.h"

namespace analog
{
namespace
{
constexpr float quarterTurnRadians = 1.5707964f;
constexpr float turnsPerRadian = 0.15915494f;
}

void Panner::startBlock (float& targetLeft, float& targetRight) noexcept
{
    const float angle = pan * quarterTurnRadians;
    // Pan 0.5 gives angle 0.785 rad, so both sides get the same gain.
    targetLeft = fastSin ((angle + quarterTurnRadians) * turnsPerRadian); // cos(angle)
    targetRight = fastSin (angle * turnsPerRadian);

    // The gains start at 0, so without this snap a note's first block would fade in from silence.
    if (jump)
    {
        gainLeft = targetLeft;
        gainRight = targetRight;
    }

    jump = false;
}

void Panner::process (const float* in, float* left, float* right, int numSamples) noexcept
{
    float targetLeft, targetRight;
    startBlock (targetLeft, targetRight);

    for (int i = 0; i < numSamples; ++i)
    {
        // A one-pole glide: each sample removes the fraction 1 - smoothing of the remaining gap to
        // the target.
        gainLeft = targetLeft + (gainLeft - targetLeft) * smoothing;
        gainRight = targetRight + (gainRight - targetRight) * smoothing;

        const float x = in[i];
        left[i] = gainLeft * x;
        right[i] = gainRight * x;
    }
}

void Panner::processPair (Panner& first, const float* in1, float* left1, float* right1,
                          Panner& second, const float* in2, float* left2, float* right2, int numSamples) noexcept
{
    float targetLeft1, targetRight1, targetLeft2, targetRight2;
    first.startBlock (targetLeft1, targetRight1);
    second.startBlock (targetLeft2, targetRight2);

    const float s1 = first.smoothing, s2 = second.smoothing;
    float gl1 = first.gainLeft, gr1 = first.gainRight, gl2 = second.gainLeft, gr2 = second.gainRight;

    for (int i = 0; i < numSamples; ++i)
    {
        gl1 = targetLeft1 + (gl1 - targetLeft1) * s1;
        gr1 = targetRight1 + (gr1 - targetRight1) * s1;
        gl2 = targetLeft2 + (gl2 - targetLeft2) * s2;
        gr2 = targetRight2 + (gr2 - targetRight2) * s2;

        const float x1 = in1[i], x2 = in2[i];
        left1[i] = gl1 * x1;
        right1[i] = gr1 * x1;
        left2[i] = gl2 * x2;
        right2[i] = gr2 * x2;
    }

    // The gains glided in locals must be stored back, or the next block would restart its glide
    // from the old gains.
    first.gainLeft = gl1;
    first.gainRight = gr1;
    second.gainLeft = gl2;
    second.gainRight = gr2;
}
}
