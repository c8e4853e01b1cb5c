#include "analog_engine/ResamplerIIRInt.h"

#include "analog_engine/VectorLanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace analog
{
ResamplerIIRInt::ResamplerIIRInt() noexcept
{
    setup (-2, 1.0f, decimateBy2Sections.data(), static_cast<int> (decimateBy2Sections.size()));
}

void ResamplerIIRInt::setup (int newFactor, float newGain, const BiquadCoefficients* sections, int count) noexcept
{
    factor = newFactor;
    gain = newGain;
    coefficients = sections;
    sectionCount = sections == nullptr ? 0 : (count < 0 ? 0 : (count > maxSections ? maxSections : count));
}

void ResamplerIIRInt::reset() noexcept
{
    sectionStates.fill ({});
}

void ResamplerIIRInt::process (const float* in, float* out, int count) noexcept
{
    if (factor < 0)
    {
        // Every input goes through the cascade (it is recursive), but only the
        // last of each group of m is kept.
        const int keepAt = 1 + factor;
        int counter = 0;

        for (int i = 0; i < count; ++i)
        {
            const float y = processBiquadCascade (coefficients, sectionStates.data(), sectionCount, in[i]);

            if (counter == keepAt)
            {
                *out++ = y;
                counter = 0;
            }
            else
            {
                --counter;
            }
        }
    }
    else if (factor > 0)
    {
        for (int i = 0; i < count; ++i)
        {
            *out++ = processBiquadCascade (coefficients, sectionStates.data(), sectionCount, in[i] * gain);

            for (int z = 1; z < factor; ++z)
                *out++ = processBiquadCascade (coefficients, sectionStates.data(), sectionCount, 0.0f);
        }
    }
}
}

namespace analog
{
// One lane per resampler, in the order of processBiquad, so each lane matches
// its own scalar cascade to the bit.
void ResamplerIIRInt::processGroup (ResamplerIIRInt* const* resamplers, const float* const* in, float* const* out,
                                    int number, int count) noexcept
{
    int k = 0;

    while (k < number)
    {
        // The longest run from k that decimates alike, at most two vectors wide.
        const ResamplerIIRInt& first = *resamplers[k];
        int n = 1;
        while (k + n < number && n < 2 * laneWidth && resamplers[k + n]->factor == first.factor
               && resamplers[k + n]->coefficients == first.coefficients
               && resamplers[k + n]->sectionCount == first.sectionCount)
            ++n;

        if (n == 1 || first.factor >= 0)
        {
            for (int j = 0; j < n; ++j)
                resamplers[k + j]->process (in[k + j], out[k + j], count);
        }
        else
        {
            decimateLanes (resamplers + k, in + k, out + k, n, count);
        }

        k += n;
    }
}

bool ResamplerIIRInt::restsThroughSilence (const float* in, float* out, int count) noexcept
{
    // Only +0 counts: a -0 through a cascade at rest can leave -0 behind.
    const auto isPlusZero = [] (float x) { return std::bit_cast<std::uint32_t> (x) == 0; };

    if (factor >= 0 || ! std::all_of (in, in + count, isPlusZero))
        return false;

    for (int s = 0; s < sectionCount; ++s)
    {
        const auto& c = coefficients[s];
        const auto& state = sectionStates[static_cast<std::size_t> (s)];
        if (! isPlusZero (state.s1) || ! isPlusZero (state.s2))
            return false;

        // A product of +0 is +0 or -0 by its factor's sign, and a sum of
        // zeros is +0 unless both are -0: s2 (c2 y + b0 x) would turn -0 if
        // both factors are negative.
        if (! std::isfinite (c.b0) || ! std::isfinite (c.b1) || ! std::isfinite (c.c1) || ! std::isfinite (c.c2)
            || (std::signbit (c.b0) && std::signbit (c.c2)))
            return false;
    }

    // Otherwise every step gives +0: +0 out, +0 left in the state.
    std::fill_n (out, count / -factor, 0.0f);
    return true;
}

void ResamplerIIRInt::decimateLanes (ResamplerIIRInt* const* resamplers, const float* const* in, float* const* out,
                                     int number, int count) noexcept
{
    // The voices' decimator, its sections known here, keeps its state in
    // registers; a group of eight voices' paths takes one pass over the
    // sections on two vectors rather than two passes.
    const bool voiceDecimator = resamplers[0]->coefficients == decimateBy2Sections.data()
                             && resamplers[0]->sectionCount == static_cast<int> (decimateBy2Sections.size());
    constexpr int voiceSections = static_cast<int> (decimateBy2Sections.size());

    if (number <= laneWidth)
    {
        if (voiceDecimator)
            decimateVectors<1, voiceSections> (resamplers, in, out, number, count);
        else
            decimateVectors<1, 0> (resamplers, in, out, number, count);
    }
    else
    {
        if (voiceDecimator)
            decimateVectors<2, voiceSections> (resamplers, in, out, number, count);
        else
            decimateVectors<2, 0> (resamplers, in, out, number, count);
    }
}

template <int V, int fixedSections>
void ResamplerIIRInt::decimateVectors (ResamplerIIRInt* const* resamplers, const float* const* in, float* const* out,
                                       int number, int count) noexcept
{
    static constexpr float silence[1] {};
    const ResamplerIIRInt& first = *resamplers[0];
    const int sections = fixedSections > 0 ? fixedSections : first.sectionCount;
    const int m = -first.factor;

    Lanes b0[maxSections] {}, b1[maxSections] {}, c1[maxSections] {}, c2[maxSections] {};
    Lanes s1[maxSections][V] {}, s2[maxSections][V] {};

    for (int s = 0; s < sections; ++s)
    {
        const auto& c = first.coefficients[s];
        b0[s] = Lanes {} + c.b0;
        b1[s] = Lanes {} + c.b1;
        c1[s] = Lanes {} + c.c1;
        c2[s] = Lanes {} + c.c2;

        for (int j = 0; j < number; ++j)
        {
            s1[s][j / laneWidth][j % laneWidth] = resamplers[j]->sectionStates[static_cast<std::size_t> (s)].s1;
            s2[s][j / laneWidth][j % laneWidth] = resamplers[j]->sectionStates[static_cast<std::size_t> (s)].s2;
        }
    }

    // Unused lanes read silence, at a stride of 0, and are never written out.
    constexpr int lanes = V * laneWidth;
    const float* source[lanes];
    int stride[lanes];
    for (int j = 0; j < lanes; ++j)
    {
        source[j] = j < number ? in[j] : silence;
        stride[j] = j < number ? 1 : 0;
    }

    int kept = 0;
    for (int i = 0, phase = 1; i < count; ++i, ++phase)
    {
        Lanes x[V];
        for (int v = 0; v < V; ++v)
        {
            const int j = v * laneWidth;
            x[v] = Lanes { source[j][i * stride[j]], source[j + 1][i * stride[j + 1]], source[j + 2][i * stride[j + 2]],
                           source[j + 3][i * stride[j + 3]] };
        }

        for (int s = 0; s < sections; ++s)
            for (int v = 0; v < V; ++v)
            {
                const Lanes y = s1[s][v] + b0[s] * x[v];
                s1[s][v] = c1[s] * y + b1[s] * x[v] + s2[s][v];
                s2[s][v] = c2[s] * y + b0[s] * x[v];
                x[v] = y;
            }

        // As process: the m-th, 2m-th ... input of the call is kept.
        if (phase == m)
        {
            for (int j = 0; j < number; ++j)
                out[j][kept] = x[j / laneWidth][j % laneWidth];
            ++kept;
            phase = 0;
        }
    }

    for (int s = 0; s < sections; ++s)
        for (int j = 0; j < number; ++j)
        {
            resamplers[j]->sectionStates[static_cast<std::size_t> (s)].s1 = s1[s][j / laneWidth][j % laneWidth];
            resamplers[j]->sectionStates[static_cast<std::size_t> (s)].s2 = s2[s][j / laneWidth][j % laneWidth];
        }
}
}
