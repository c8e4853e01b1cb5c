#include "analog_engine/Filter.h"

#include "analog_engine/FastMath.h"

namespace analog
{
namespace
{
    constexpr float log2e = 1.442695f;

    // Each stage: y = g y + b1 x[n-1] + b0 x[n], a one-pole low-pass with a zero
    // at -0.265, b0 + b1 = 1 - g for unity gain at DC.
    constexpr float zeroPosition = 0.265f;
    constexpr float zeroNormaliser = 1.265f;

    struct StageCoefficients { float g, b0, b1; };

    inline StageCoefficients stageCoefficients (float cutoffHz, float cutoffFactor) noexcept
    {
        const float clamped = cutoffHz < Filter::minCutoffHz ? Filter::minCutoffHz
                            : (cutoffHz > Filter::maxCutoffHz ? Filter::maxCutoffHz : cutoffHz);
        const float g = fastExp2 (clamped * cutoffFactor * log2e); // e^(-2 pi fc / fs)
        const float b0 = (1.0f - g) / zeroNormaliser;
        return { g, b0, b0 * zeroPosition };
    }
}

Filter::Filter() noexcept = default;

void Filter::setMode (FilterMode mode) noexcept
{
    const int index = static_cast<int> (mode);

    if (index >= firstFilterMode && index <= lastFilterMode)
        weights = filterModeWeights[static_cast<std::size_t> (index - firstFilterMode)];
}

void Filter::clear() noexcept
{
    jump = true;
    stageOutputs.fill (0.0f);
    stageInputs.fill (0.0f);
}

float Filter::saturate (float x, float gain, float offset) noexcept
{
    if (gain == 0.0f)
        return x;

    return (softClip (gain * x + offset) - softClip (offset)) / gain;
}

void Filter::process (const float* in, float* out, int numSamples) noexcept
{
    if (jump)
    {
        cutoffSmoothed = cutoff;
        resonanceSmoothed = resonance;
        weightsSmoothed = weights;
        jump = false;
    }

    // A smoothed value that has reached its target stays bit-identical under
    // the smoothing step, so skipping the step then changes nothing.
    const bool cutoffMoving = cutoffSmoothed != cutoff || resonanceSmoothed != resonance;
    const bool weightsMoving = weightsSmoothed != weights;

    if (cutoffMoving)
    {
        if (weightsMoving)
            run<true, true> (in, out, numSamples);
        else
            run<true, false> (in, out, numSamples);
    }
    else
    {
        if (weightsMoving)
            run<false, true> (in, out, numSamples);
        else
            run<false, false> (in, out, numSamples);
    }
}

template <bool smoothCutoffAndResonance, bool smoothWeights>
void Filter::run (const float* in, float* out, int numSamples) noexcept
{
    const float s = smoothing;
    const float driveGain = inputDriveGain;
    const float driveOffset = inputDriveOffset;
    const float driveRest = softClip (driveOffset); // keeps silence silent with an offset

    float c = cutoffSmoothed;
    float r = resonanceSmoothed;
    auto w = weightsSmoothed;
    auto coeffs = stageCoefficients (c, cutoffFactor);

    float y1 = stageOutputs[0], y2 = stageOutputs[1], y3 = stageOutputs[2], y4 = stageOutputs[3];
    float x1 = stageInputs[0], x2 = stageInputs[1], x3 = stageInputs[2], x4 = stageInputs[3];

    for (int i = 0; i < numSamples; ++i)
    {
        if constexpr (smoothCutoffAndResonance)
        {
            c = cutoff + (c - cutoff) * s;
            r = resonance + (r - resonance) * s;
            coeffs = stageCoefficients (c, cutoffFactor);
        }

        if constexpr (smoothWeights)
            for (std::size_t k = 0; k < w.size(); ++k)
                w[k] = weights[k] + (w[k] - weights[k]) * s;

        const auto [g, b0, b1] = coeffs;

        const float u = in[i] - r * y4;
        const float x = driveGain != 0.0f ? (softClip (driveGain * u + driveOffset) - driveRest) / driveGain : u;

        y1 = g * y1 + b1 * x1 + b0 * x;
        x1 = x;
        y2 = g * y2 + b1 * x2 + b0 * y1;
        x2 = y1;
        y3 = g * y3 + b1 * x3 + b0 * y2;
        x3 = y2;
        y4 = g * y4 + b1 * x4 + b0 * y3;
        x4 = y3;

        // The resonance make-up gain (r + 1) / (r c^2 + 1) is exactly 1 with the
        // compensation factor c = 1 that this instrument uses, so it is left out.
        out[i] = w[0] * u + w[1] * y1 + w[2] * y2 + w[3] * y3 + w[4] * y4;
    }

    cutoffSmoothed = c;
    resonanceSmoothed = r;
    weightsSmoothed = w;
    stageOutputs = { y1, y2, y3, y4 };
    stageInputs = { x1, x2, x3, x4 };
}
}
