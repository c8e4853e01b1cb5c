#include "analog_engine/ResamplerIIRInt.h"

#include "analog_engine/VectorLanes.h"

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
        // The longest run from k that decimates alike, at most one vector wide.
        const ResamplerIIRInt& first = *resamplers[k];
        int n = 1;
        while (k + n < number && n < laneWidth && resamplers[k + n]->factor == first.factor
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

void ResamplerIIRInt::decimateLanes (ResamplerIIRInt* const* resamplers, const float* const* in, float* const* out,
                                     int number, int count) noexcept
{
    static constexpr float silence[1] {};
    const ResamplerIIRInt& first = *resamplers[0];
    const int sections = first.sectionCount;
    const int m = -first.factor;

    Lanes b0[maxSections] {}, b1[maxSections] {}, c1[maxSections] {}, c2[maxSections] {};
    Lanes s1[maxSections] {}, s2[maxSections] {};

    for (int s = 0; s < sections; ++s)
    {
        const auto& c = first.coefficients[s];
        b0[s] = Lanes {} + c.b0;
        b1[s] = Lanes {} + c.b1;
        c1[s] = Lanes {} + c.c1;
        c2[s] = Lanes {} + c.c2;

        for (int j = 0; j < number; ++j)
        {
            s1[s][j] = resamplers[j]->sectionStates[static_cast<std::size_t> (s)].s1;
            s2[s][j] = resamplers[j]->sectionStates[static_cast<std::size_t> (s)].s2;
        }
    }

    // Unused lanes read silence, at a stride of 0, and are never written out.
    const float* source[laneWidth];
    int stride[laneWidth];
    for (int j = 0; j < laneWidth; ++j)
    {
        source[j] = j < number ? in[j] : silence;
        stride[j] = j < number ? 1 : 0;
    }

    int kept = 0;
    for (int i = 0, phase = 1; i < count; ++i, ++phase)
    {
        Lanes x { source[0][i * stride[0]], source[1][i * stride[1]], source[2][i * stride[2]], source[3][i * stride[3]] };

        for (int s = 0; s < sections; ++s)
        {
            const Lanes y = s1[s] + b0[s] * x;
            s1[s] = c1[s] * y + b1[s] * x + s2[s];
            s2[s] = c2[s] * y + b0[s] * x;
            x = y;
        }

        // As process: the m-th, 2m-th ... input of the call is kept.
        if (phase == m)
        {
            for (int j = 0; j < number; ++j)
                out[j][kept] = x[j];
            ++kept;
            phase = 0;
        }
    }

    for (int s = 0; s < sections; ++s)
        for (int j = 0; j < number; ++j)
        {
            resamplers[j]->sectionStates[static_cast<std::size_t> (s)].s1 = s1[s][j];
            resamplers[j]->sectionStates[static_cast<std::size_t> (s)].s2 = s2[s][j];
        }
}
}
