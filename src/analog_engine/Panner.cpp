#include "analog_engine/Panner.h"

#include "analog_engine/FastMath.h"

namespace analog
{
void Panner::process (const float* in, float* left, float* right, int numSamples) noexcept
{
    constexpr float quarterTurnRadians = 1.5707964f;
    constexpr float turnsPerRadian = 0.15915494f;

    const float angle = pan * quarterTurnRadians;
    const float targetLeft = fastSin ((angle + quarterTurnRadians) * turnsPerRadian); // cos(angle)
    const float targetRight = fastSin (angle * turnsPerRadian);

    if (jump)
    {
        gainLeft = targetLeft;
        gainRight = targetRight;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        gainLeft = targetLeft + (gainLeft - targetLeft) * smoothing;
        gainRight = targetRight + (gainRight - targetRight) * smoothing;

        const float x = in[i];
        left[i] = gainLeft * x;
        right[i] = gainRight * x;
    }

    jump = false;
}
}
