/*
 * Each function clamps its input before the power, so out-of-range values map to the ends. For
 * example, 755 ms gives (750 / 14995) ^ 0.3 ≈ 0.41.
 */
#include "synth_editor/EnvelopeTimeMapping.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float shortest = 5.0f, span = 14995.0f, exponent = 0.3f;
}

namespace EnvelopeTimeMapping
{
float shareOfTime (float milliseconds) noexcept
{
    return std::pow (std::clamp ((milliseconds - shortest) / span, 0.0f, 1.0f), exponent);
}

float timeOfShare (float share) noexcept
{
    return shortest + span * std::pow (std::clamp (share, 0.0f, 1.0f), 1.0f / exponent);
}
}
