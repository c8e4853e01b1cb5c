/*
 * Maps between a parameter's normalised 0..1 position and its value. applyCurve, scaling and
 * snapToStep produce the value, and inverseCurve undoes the curve to get the position back.
 */
#include "analog_engine/KREngineBase.h"

#include <algorithm>
#include <cmath>

namespace KREngineBase
{
float applyCurve (int curve, float normalised) noexcept
{
    // clang-format off
    switch (curve)
    {
        case 1:  return normalised * normalised;
        case 2:  return (normalised * normalised) * normalised;
        default: return normalised;
    }
    // clang-format on
}

float inverseCurve (int curve, float curved) noexcept
{
    // Clamping at 0 keeps sqrt and pow away from negative arguments, which a value below minValue
    // would produce.
    const float n = std::max (0.0f, curved);

    // clang-format off
    switch (curve)
    {
        case 1:  return std::sqrt (n);
        case 2:  return std::pow (n, 0.33333334f);
        default: return n;
    }
    // clang-format on
}

float snapToStep (float value, float minValue, float step) noexcept
{
    if (step == 0.0f)
        return value;

    // Example with value 2.6, min 0 and step 0.5: g = 5.2 and h = 5, so the fraction 0.2 keeps r =
    // 5 and the result is 2.5. A fraction of 0.5 or more takes h + 1.
    const float g = (value - minValue) * (1.0f / step);
    const float h = std::floor (g);
    const float r = (g - h < 0.5f) ? h : h + 1.0f;
    return step * r + minValue;
}

float valueFromNormalised (const Parameter& parameter, float normalised) noexcept
{
    const float unquantised = applyCurve (parameter.curve, normalised) * parameter.range + parameter.minValue;
    return snapToStep (unquantised, parameter.minValue, parameter.step);
}

float normalisedFromValue (const Parameter& parameter, float value) noexcept
{
    // The step is not undone: a value between two steps maps to its own position, not to a snapped
    // one.
    return inverseCurve (parameter.curve, (value - parameter.minValue) * parameter.inverseRange);
}
} // namespace KREngineBase
