#include "analog_engine/ResamplerIIRInt.h"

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
