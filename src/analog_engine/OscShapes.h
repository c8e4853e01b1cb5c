#pragma once

#include "analog_engine/FastMath.h"

#include <cstdint>

namespace analog
{
/** The oscillator's waveforms as functions of the phase, and the phase
    arithmetic its render loops share. Internal to the Osc*.cpp files.

    Phases are in cycles (0 <= ph < 1), pulse widths w in 0..1. Every function
    here is pure and allocation-free, safe on the audio thread.
*/
namespace oscshape
{
inline constexpr float maxFrequencyHz = 40000.0f;
inline constexpr float reach = 2.0f;      // samples a residual reaches on each side
inline constexpr float farAway = 1.0e30f; // sync distance of an oscillator that stands still

inline float wrapPhase (float p) noexcept
{
    // The usual case, exactly equal to the general one below and without
    // its float-int round trip on the phase's dependency chain.
    if (p >= 0.0f && p < 2.0f)
        return p >= 1.0f ? p - 1.0f : p;

    auto whole = static_cast<float> (static_cast<std::int32_t> (p));
    if (p < 0.0f)
        whole -= 1.0f;
    return p - whole;
}

/** A generator draw as a uniform value in -1..1. */
inline float bipolar (std::uint32_t u) noexcept
{
    return (static_cast<float> (u) * 0x1.0p-32f - 0.5f) * 2.0f;
}

// clang-format off
inline float sineAt (float ph) noexcept              { return fastSin (ph * 6.2831855f * 0.15915494f); }
inline float sawAt (float ph) noexcept               { return 2.0f * ph - 1.0f; }
inline float pulseAt (float ph, float w) noexcept    { return ph < w ? 1.0f : -1.0f; }
// clang-format on

// From -1 at phase 0 up to +1 at w and back to -1; w = 0 and w = 1 never
// divide by zero because the branch that would is then never taken.
inline float triangleAt (float ph, float w) noexcept
{
    return ph < w ? 2.0f * ph / w - 1.0f : (w + 1.0f - 2.0f * ph) / (1.0f - w);
}

inline float triangleSlopePerCycle (float ph, float w) noexcept
{
    return ph < w ? 2.0f / w : -2.0f / (1.0f - w);
}

// Cycles from phase ph forward to the next width crossing, and back to the last one.
// clang-format off
inline float cyclesToWidth (float ph, float w) noexcept    { return ph < w ? w - ph : w + 1.0f - ph; }
inline float cyclesSinceWidth (float ph, float w) noexcept { return ph >= w ? ph - w : ph - w + 1.0f; }
}
}
// clang-format on
