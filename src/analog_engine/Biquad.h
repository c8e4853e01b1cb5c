#pragma once

/** The one second-order section form that all of the engine's IIR resamplers share.

    Transposed direct form II with the two zeros' outer coefficients equal
    (b2 == b0), which is all a low-pass with zeros on the unit circle needs;
    c1 and c2 are the feedback coefficients already negated, so the update is
    three multiply-adds with no subtraction:

        y  = s1 + b0 x
        s1 = c1 y + b1 x + s2
        s2 = c2 y + b0 x

    Sections are plain data so that coefficient tables can be constexpr and a
    cascade's state can live inside its owner. Everything here is noexcept and
    allocation-free; callable from the audio thread.
*/
namespace analog
{
struct BiquadCoefficients
{
    float b0 = 0.0f, b1 = 0.0f, c1 = 0.0f, c2 = 0.0f;
};

struct BiquadState
{
    float s1 = 0.0f, s2 = 0.0f;
};

inline float processBiquad (const BiquadCoefficients& c, BiquadState& s, float x) noexcept
{
    const float y = s.s1 + c.b0 * x;
    s.s1 = c.c1 * y + c.b1 * x + s.s2;
    s.s2 = c.c2 * y + c.b0 * x;
    return y;
}

/** Runs x through `count` sections in series (each output feeds the next). */
inline float processBiquadCascade (const BiquadCoefficients* sections, BiquadState* states,
                                   int count, float x) noexcept
{
    for (int i = 0; i < count; ++i)
        x = processBiquad (sections[i], states[i], x);

    return x;
}
}
