#pragma once

namespace analog
{
/** Correction polynomials for the oscillator's discontinuities.

    Both take d, the distance in samples (0 <= d < 2) between a sample and a
    discontinuity, on either side of it. They are the residuals of a cubic
    B-spline kernel with a support of four samples: band-limiting a waveform
    then costs a correction on the two samples before and the two after each
    step or corner, and nothing elsewhere.
*/
namespace residual
{
/** Running integral of the kernel minus a unit step, scaled to a step of
    height 2: stepResidual(0) = -1, stepResidual(2) = 0. A jump of the waveform
    by H adds -(H/2) R(d) to samples d before it and +(H/2) R(d) after it. */
inline float step (float d) noexcept
{
    if (d < 1.0f)
        return ((0.25f * d - 0.6666667f) * d * d + 1.3333334f) * d - 1.0f;

    return (((-0.083333336f * d + 0.6666667f) * d - 2.0f) * d + 2.6666667f) * d - 1.3333334f;
}

/** Minus the integral of `step` from d to 2: corner(0) = 7/15. A change of
    slope by D (per sample) adds (D/2) S(d) to samples on both sides. */
inline float corner (float d) noexcept
{
    if (d < 1.0f)
        return ((((0.05f * d - 0.16666667f) * d) * d + 0.6666667f) * d - 1.0f) * d + 0.46666667f;

    return ((((-0.016666668f * d + 0.16666667f) * d - 0.6666667f) * d + 1.3333334f) * d - 1.3333334f) * d + 0.53333336f;
}
}
}
