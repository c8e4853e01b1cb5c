#include "analog_engine/ResamplerIIR.h"

#include "analog_engine/VectorLanes.h"

#include <cmath>

namespace analog
{
namespace
{
// Per section k = 1..6 of the 12th-order prototype, with theta_k = (2k - 1) pi / 24:
// sin theta_k, cos^2 theta_k and the section's pole scale s_k. Written out so
// the design comes out the same on every platform.
struct PrototypeSection
{
    float sinTheta, cosThetaSquared, scale;
};

// clang-format off
constexpr std::array<PrototypeSection, 6> prototype {{
    { 0.1305262f,  0.98296291f,  0.41195226f },
    { 0.38268346f, 0.85355335f,  0.43515038f },
    { 0.6087614f,  0.62940955f,  0.4821804f },
    { 0.7933534f,  0.37059039f,  0.55093586f },
    { 0.9238795f,  0.14644665f,  0.62855536f },
    { 0.9914449f,  0.017037034f, 0.6842097f },
}};
// clang-format on

constexpr float pi = 3.14159265f;
constexpr float piSquared = 9.869604f;

/** Unity ratio within this margin needs no anti-alias/anti-image filter. */
constexpr float cascadeThreshold = 1.01f;

/** FIR turning samples into quintic B-spline coefficients (an approximate
    inverse of the spline's own smoothing); its taps sum to 1. */
constexpr std::array<float, 6> prefilter { 2.2301188f, -2.1013753f, 1.4034004f,
                                           -0.79179776f, 0.3910912f, -0.13143721f };

template <typename T, std::size_t N>
void pushFront (std::array<T, N>& history, T value) noexcept
{
    for (std::size_t i = N - 1; i > 0; --i)
        history[i] = history[i - 1];

    history[0] = value;
}

/** Takes input x into the history and its spline coefficient into
    `coefficients`; for one channel (float) or side by side (Lanes). */
template <typename T>
void prefilterInto (std::array<T, 6>& inputs, std::array<T, 6>& coefficients, T x) noexcept
{
    pushFront (inputs, x);

    T c {};
    for (std::size_t i = 0; i < prefilter.size(); ++i)
        c += prefilter[i] * inputs[i];

    pushFront (coefficients, c);
}

/** The spline at fraction t past the newest coefficient's predecessor. */
template <typename T>
T splineAt (const std::array<T, 6>& coefficients, float t) noexcept
{
    // Quintic B-spline basis at fraction t, c0 the newest coefficient. At t = 0
    // the weights are (0, 1, 26, 66, 26, 1) / 120.
    const float w0 = 0.008333334f * (t * t * t * t * t);
    const float w1 = ((((0.041666668f - 0.041666668f * t) * t + 0.083333336f) * t + 0.083333336f) * t + 0.041666668f) * t + 0.008333334f;
    const float w2 = ((((0.083333336f * t - 0.16666667f) * t - 0.16666667f) * t + 0.16666667f) * t + 0.41666666f) * t + 0.21666667f;
    const float w3 = ((0.25f - 0.083333336f * t) * (t * t) - 0.5f) * (t * t) + 0.55f;
    const float w4 = t * ((((0.041666668f * t - 0.16666667f) * t + 0.16666667f) * t + 0.16666667f) * t - 0.41666666f) + 0.21666667f;
    const float w5 = ((((0.041666668f - 0.008333334f * t) * t - 0.083333336f) * t + 0.083333336f) * t - 0.041666668f) * t + 0.008333334f;

    return w0 * coefficients[0] + w1 * coefficients[1] + w2 * coefficients[2]
         + w3 * coefficients[3] + w4 * coefficients[4] + w5 * coefficients[5];
}
}

void ResamplerIIR::setup (float newRatio, int) noexcept
{
    ratio = newRatio;
    sectionCount = static_cast<int> (prototype.size());

    // Inverse Chebyshev low-pass by the bilinear transform: poles and zeros of
    // the analog prototype scaled so that the lower rate's Nyquist frequency
    // lands at exactly -30 dB for every ratio.
    const float r = std::abs (newRatio);
    const float w = pi / r;
    const float t = r * std::tan (w / 2.0f);
    const float t2 = t * t;
    const float omega = w * 1.2781515f;
    const float omega2 = omega * omega;
    const float poleReal = -1.2018749f * omega;
    const float poleImag2 = 2.4445028f * omega * omega;
    const float k = 6.2831855f * t;

    for (std::size_t i = 0; i < prototype.size(); ++i)
    {
        const auto& p = prototype[i];
        const float a = poleReal * p.sinTheta * p.scale;
        const float m = poleImag2 * p.cosThetaSquared * (p.scale * p.scale) + a * a;
        const float z = omega2 / p.cosThetaSquared;
        const float bigP = t2 * m;
        const float bigZ = t2 * z;
        const float g = 1.0f / (bigP + piSquared - k * a);
        const float n = m * g / z;

        sections[i] = { n * (bigZ + piSquared),
                        n * 2.0f * (bigZ - piSquared),
                        -2.0f * g * (bigP - piSquared),
                        -(bigP + piSquared + k * a) * g };
    }
}

void ResamplerIIR::reset() noexcept
{
    sectionStates.fill ({});
    position = 0.0f;
    inputs.fill (0.0f);
    coefficients.fill (0.0f);
}

void ResamplerIIR::consume (float x) noexcept { prefilterInto (inputs, coefficients, x); }

float ResamplerIIR::interpolate (float t) const noexcept { return splineAt (coefficients, t); }

bool ResamplerIIR::isQuiet (const float* in, int count) const noexcept
{
    for (const auto& state : sectionStates)
        if (state.s1 != 0.0f || state.s2 != 0.0f)
            return false;

    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i] != 0.0f || coefficients[i] != 0.0f)
            return false;

    for (int i = 0; i < count; ++i)
        if (in[i] != 0.0f)
            return false;

    return true;
}

void ResamplerIIR::process (const float* in, float* out, int* inCount, int* outCount) noexcept
{
    // Zeros into a converter at rest give zeros out and leave it at rest: only
    // the position needs to move (the engine is idle most of the time).
    if (isQuiet (in, *inCount))
        run<true> (in, out, inCount, outCount);
    else
        run<false> (in, out, inCount, outCount);
}

void ResamplerIIR::processPair (ResamplerIIR& left, ResamplerIIR& right, const float* inLeft, const float* inRight,
                                float* outLeft, float* outRight, int* inCount, int* outCount) noexcept
{
    const bool together = left.ratio == right.ratio && left.position == right.position && left.ratio > cascadeThreshold;
    if (together && ! left.isQuiet (inLeft, *inCount) && ! right.isQuiet (inRight, *inCount))
    {
        upsamplePair (left, right, inLeft, inRight, outLeft, outRight, inCount, outCount);
        return;
    }

    int consumed = *inCount;
    int produced = *outCount;
    left.process (inLeft, outLeft, inCount, outCount);
    right.process (inRight, outRight, &consumed, &produced);
}

void ResamplerIIR::upsamplePair (ResamplerIIR& left, ResamplerIIR& right, const float* inLeft, const float* inRight,
                                 float* outLeft, float* outRight, int* inCount, int* outCount) noexcept
{
    // The same steps as run<false> upsampling, each channel's in its own
    // lane (lane 0 the left, lane 1 the right): the position moves alike for
    // both, and the cascade's sections are the same design for both.
    const int sectionCount = left.sectionCount;
    std::array<Lanes, maxSections> b0 {}, b1 {}, c1 {}, c2 {}, s1 {}, s2 {};
    for (std::size_t k = 0; k < static_cast<std::size_t> (sectionCount); ++k)
    {
        const auto& c = left.sections[k];
        b0[k] = Lanes {} + c.b0;
        b1[k] = Lanes {} + c.b1;
        c1[k] = Lanes {} + c.c1;
        c2[k] = Lanes {} + c.c2;
        s1[k] = Lanes { left.sectionStates[k].s1, right.sectionStates[k].s1, 0.0f, 0.0f };
        s2[k] = Lanes { left.sectionStates[k].s2, right.sectionStates[k].s2, 0.0f, 0.0f };
    }
    std::array<Lanes, 6> inputs {}, coefficients {};
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        inputs[i] = Lanes { left.inputs[i], right.inputs[i], 0.0f, 0.0f };
        coefficients[i] = Lanes { left.coefficients[i], right.coefficients[i], 0.0f, 0.0f };
    }

    const int available = *inCount;
    const int wanted = *outCount;
    const float ratio = left.ratio;
    float position = left.position;
    int consumed = 0;
    int produced = 0;

    while (produced < wanted && consumed < available)
    {
        position -= 1.0f;

        if (position < 0.0f)
        {
            prefilterInto (inputs, coefficients, Lanes { inLeft[consumed], inRight[consumed], 0.0f, 0.0f });
            ++consumed;
            position += ratio;
        }

        Lanes x = splineAt (coefficients, 1.0f - position / ratio);
        for (std::size_t k = 0; k < static_cast<std::size_t> (sectionCount); ++k)
        {
            // processBiquad, lane by lane.
            const Lanes y = s1[k] + b0[k] * x;
            s1[k] = c1[k] * y + b1[k] * x + s2[k];
            s2[k] = c2[k] * y + b0[k] * x;
            x = y;
        }

        outLeft[produced] = x[0];
        outRight[produced] = x[1];
        ++produced;
    }

    for (std::size_t k = 0; k < static_cast<std::size_t> (sectionCount); ++k)
    {
        left.sectionStates[k] = { s1[k][0], s2[k][0] };
        right.sectionStates[k] = { s1[k][1], s2[k][1] };
    }
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        left.inputs[i] = inputs[i][0];
        right.inputs[i] = inputs[i][1];
        left.coefficients[i] = coefficients[i][0];
        right.coefficients[i] = coefficients[i][1];
    }
    left.position = right.position = position;
    *inCount = consumed;
    *outCount = produced;
}

template <bool quiet>
void ResamplerIIR::run (const float* in, float* out, int* inCount, int* outCount) noexcept
{
    const int available = *inCount;
    const int wanted = *outCount;
    int consumed = 0;
    int produced = 0;

    if (ratio >= 0.0f)
    {
        // `position` counts output steps down to the next input.
        const bool antiImage = ratio > cascadeThreshold;

        while (produced < wanted && consumed < available)
        {
            position -= 1.0f;

            if (position < 0.0f)
            {
                if constexpr (quiet)
                    ++consumed;
                else
                    consume (in[consumed++]);
                position += ratio;
            }

            if constexpr (quiet)
            {
                out[produced++] = 0.0f;
                continue;
            }

            float y = interpolate (1.0f - position / ratio);

            if (antiImage)
                y = processBiquadCascade (sections.data(), sectionStates.data(), sectionCount, y);

            out[produced++] = y;
        }
    }
    else
    {
        // `position` counts input steps down to the next output.
        const bool antiAlias = ratio < -cascadeThreshold;

        while (produced < wanted && consumed < available)
        {
            float before = position + 1.0f;

            while (position >= 0.0f && consumed < available)
            {
                float x = in[consumed++];

                if constexpr (! quiet)
                {
                    if (antiAlias)
                        x = processBiquadCascade (sections.data(), sectionStates.data(), sectionCount, x);

                    consume (x);
                }
                before = position;
                position -= 1.0f;
            }

            if (position >= 0.0f)
                break; // inputs ran out before the next output was due

            position -= ratio;
            out[produced++] = quiet ? 0.0f : interpolate (before);
        }
    }

    *inCount = consumed;
    *outCount = produced;
}
}
