#pragma once

#include <bit>
#include <cstdint>

/** The engine's numeric routines.

    The engine computes in single precision and uses these approximations in
    place of the library's exponential, logarithm and sine. Their errors are
    part of the instrument's sound (tuning, levels, envelope curves), so the
    polynomial constants below are fixed and must not be "improved". Every
    routine is branch-light, calls no library function and allocates nothing:
    they run per sample inside the voices.
*/
namespace analog
{
/** log2(e), to the digits the engine has always used: e^x is fastExp2 (x * log2e). */
inline constexpr float log2e = 1.442695f;

/** Approximately 2^x. 0 below -126; saturates at 2^127, the largest finite power of
    two, from 128 on, where the exponent field would otherwise overflow into the
    sign bit (a large filter-envelope amount times velocity reaches it). */
inline float fastExp2 (float x) noexcept
{
    if (x < -126.0f)
        return 0.0f;

    if (x >= 128.0f)
        return 0x1.0p127f;

    auto i = static_cast<std::int32_t> (x);
    if (std::bit_cast<std::uint32_t> (x) >> 31)
        --i;

    const float f = x - static_cast<float> (i);

    // 2^i, written straight into the exponent bits. i + 127 can reach 254 at
    // most here, and is never below 0 because x >= -126.
    const float c = std::bit_cast<float> (static_cast<std::uint32_t> (i + 127) << 23);

    return ((0.07944154f * f + 0.22741129f) * f + 0.6931472f) * f * c + c;
}

/** Approximately the natural logarithm of x, for x > 0. */
inline float fastLog (float x) noexcept
{
    const auto bits = std::bit_cast<std::uint32_t> (x);
    const auto e = static_cast<float> (static_cast<std::int32_t> ((bits >> 23) & 0xffu) - 127);
    const float m = std::bit_cast<float> ((bits & 0x007fffffu) | 0x3f800000u); // scaled into 1..2

    return (((0.16404256f * m - 1.0988653f) * m + 3.148298f) * m + e - 2.2134752f) * 0.6931472f;
}

/** Approximately 10^(dB/20). The factor 2.3049333 (not ln 10) is the engine's
    own: every decibel conversion uses it, so +6 dB is a gain of 1.9967. */
inline float dbToGain (float dB) noexcept
{
    return fastExp2 (((dB * 0.05f) * 2.3049333f) * 1.442695f);
}

/** Approximately sin(2*pi*t), t in turns. Largest error about 0.011. */
inline float fastSin (float t) noexcept
{
    auto k = static_cast<float> (static_cast<std::int32_t> (t));
    if (t < 0.0f)
        k -= 1.0f;

    const float d = 2.0f * (t - k) - 1.0f;
    const float absD = d < 0.0f ? -d : d;
    const float fold = 2.0f * absD - 1.0f;
    const float g = 1.5707964f - (fold < 0.0f ? -fold : fold) * 1.5707964f;
    const float y = (-0.05738534f - 0.11073982f * g) * (g * g) + g;

    return d < 0.0f ? y : -y;
}

/** A smooth saturation that reaches +-1 with zero slope at +-2.1152873. */
inline float softClip (float x) noexcept
{
    constexpr float limit = 2.1152873f;
    x = x > limit ? limit : (x < -limit ? -limit : x);
    const float a = x < 0.0f ? -x : x;
    return x + x * a * (0.012180733f * a - 0.27502313f);
}

/** The engine's one pseudo-random generator.

    A single 64-bit state for the whole process, seeded once with
    0xCAFEBABEDEADBEEF and never reseeded, so a render from program start is
    repeatable. It is drawn on the audio thread only (the editor's pictures of
    the random waveforms use a generator of their own, see `RandomGenerator`).
*/
class RandomGenerator
{
public:
    static constexpr std::uint64_t initialState = 0xCAFEBABEDEADBEEFull;

    constexpr RandomGenerator() noexcept = default;
    constexpr explicit RandomGenerator (std::uint64_t seed) noexcept : state (seed) {}

    /** One draw: advances the state and returns 32 uniformly spread bits. The
        output is the low 32 bits of the new state shifted right by 22 to 29
        bits, chosen by the state's top three bits. */
    constexpr std::uint32_t next() noexcept
    {
        state = state * 0x27BB2EE687B0B0FDull + 0xB504F32Dull;
        return static_cast<std::uint32_t> (state >> (29u - static_cast<unsigned> (state >> 61)));
    }

    /** A draw as a value in [0, 1). */
    constexpr float nextUnipolar() noexcept { return static_cast<float> (next()) * 0x1.0p-32f; }

    /** A draw as a value in [-1, 1). */
    constexpr float nextBipolar() noexcept { return (static_cast<float> (next()) * 0x1.0p-32f - 0.5f) * 2.0f; }

    constexpr std::uint64_t currentState() const noexcept { return state; }

private:
    std::uint64_t state = initialState;
};

/** The process-wide generator the engine draws from (audio thread only). */
RandomGenerator& engineRandom() noexcept;
}
