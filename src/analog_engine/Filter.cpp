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

    // One lane per filter. Element-wise IEEE operations in the same order as the
    // scalar formulas, so each lane's result is bit-identical to filtering that
    // filter alone (no fused multiply-add: the engine is built without it).
    using Lanes = float __attribute__ ((vector_size (16)));
    using LaneMask = int __attribute__ ((vector_size (16)));
    static_assert (sizeof (Lanes) / sizeof (float) == Filter::maxGroupSize);

    inline Lanes splat (float v) noexcept { return Lanes { v, v, v, v }; }

    /** `softClip` of FastMath.h, lane by lane, term for term (the clamp and
        the absolute value written as min, max and a sign-bit mask; they differ
        from the scalar form only in the sign of a zero and for NaN). */
    inline Lanes softClipLanes (Lanes x) noexcept
    {
        const Lanes limit = splat (2.1152873f);
        x = x < limit ? x : limit;
        x = x > -limit ? x : -limit;
        const Lanes a = reinterpret_cast<Lanes> (reinterpret_cast<LaneMask> (x) & 0x7fffffff);
        return x + x * a * (0.012180733f * a - 0.27502313f);
    }
}

/** The per-sample loops: scalar for one filter, one SIMD lane per filter for a group. */
struct FilterGroupRunner
{
    Filter* const* filters;
    int count;

    template <bool smoothCutoffAndResonance, bool smoothWeights>
    void run (const float* const* in, float* const* out, int numSamples) const noexcept
    {
        if (count == 1)
            runOne<smoothCutoffAndResonance, smoothWeights> (*filters[0], in[0], out[0], numSamples);
        else
            runLanes<smoothCutoffAndResonance, smoothWeights> (in, out, numSamples);
    }

    template <bool smoothCutoffAndResonance, bool smoothWeights>
    static void runOne (Filter& f, const float* in, float* out, int numSamples) noexcept
    {
        const float s = f.smoothing;
        const float driveGain = f.inputDriveGain;
        const float driveOffset = f.inputDriveOffset;
        const float driveRest = softClip (driveOffset); // keeps silence silent with an offset

        float c = f.cutoffSmoothed;
        float r = f.resonanceSmoothed;
        auto w = f.weightsSmoothed;
        auto coeffs = stageCoefficients (c, f.cutoffFactor);

        float y1 = f.stageOutputs[0], y2 = f.stageOutputs[1], y3 = f.stageOutputs[2], y4 = f.stageOutputs[3];
        float x1 = f.stageInputs[0], x2 = f.stageInputs[1], x3 = f.stageInputs[2], x4 = f.stageInputs[3];

        for (int i = 0; i < numSamples; ++i)
        {
            if constexpr (smoothCutoffAndResonance)
            {
                c = f.cutoff + (c - f.cutoff) * s;
                r = f.resonance + (r - f.resonance) * s;
                coeffs = stageCoefficients (c, f.cutoffFactor);
            }

            if constexpr (smoothWeights)
                for (std::size_t k = 0; k < w.size(); ++k)
                    w[k] = f.weights[k] + (w[k] - f.weights[k]) * s;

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

        f.cutoffSmoothed = c;
        f.resonanceSmoothed = r;
        f.weightsSmoothed = w;
        f.stageOutputs = { y1, y2, y3, y4 };
        f.stageInputs = { x1, x2, x3, x4 };
    }

    template <bool smoothCutoffAndResonance, bool smoothWeights>
    void runLanes (const float* const* in, float* const* out, int numSamples) const noexcept
    {
        Lanes s {}, cutoffTarget {}, resonanceTarget {}, c {}, r {}, driveGain {}, driveOffset {}, driveRest {};
        Lanes g {}, b0 {}, b1 {}, y1 {}, y2 {}, y3 {}, y4 {}, x1 {}, x2 {}, x3 {}, x4 {};
        Lanes w[5] {}, weightTarget[5] {};
        float cutoffFactor[Filter::maxGroupSize] {};

        for (int k = 0; k < count; ++k)
        {
            const Filter& f = *filters[k];
            s[k] = f.smoothing;
            cutoffFactor[k] = f.cutoffFactor;
            cutoffTarget[k] = f.cutoff;
            resonanceTarget[k] = f.resonance;
            c[k] = f.cutoffSmoothed;
            r[k] = f.resonanceSmoothed;
            driveGain[k] = f.inputDriveGain;
            driveOffset[k] = f.inputDriveOffset;
            driveRest[k] = softClip (f.inputDriveOffset); // keeps silence silent with an offset

            for (std::size_t m = 0; m < 5; ++m)
            {
                w[m][k] = f.weightsSmoothed[m];
                weightTarget[m][k] = f.weights[m];
            }

            const auto coeffs = stageCoefficients (f.cutoffSmoothed, f.cutoffFactor);
            g[k] = coeffs.g;
            b0[k] = coeffs.b0;
            b1[k] = coeffs.b1;
            y1[k] = f.stageOutputs[0]; y2[k] = f.stageOutputs[1]; y3[k] = f.stageOutputs[2]; y4[k] = f.stageOutputs[3];
            x1[k] = f.stageInputs[0];  x2[k] = f.stageInputs[1];  x3[k] = f.stageInputs[2];  x4[k] = f.stageInputs[3];
        }

        const LaneMask driven = driveGain != 0.0f;
        bool sharedInput = true;
        for (int k = 1; k < count; ++k)
            sharedInput = sharedInput && in[k] == in[0];

        for (int i = 0; i < numSamples; ++i)
        {
            if constexpr (smoothCutoffAndResonance)
            {
                c = cutoffTarget + (c - cutoffTarget) * s;
                r = resonanceTarget + (r - resonanceTarget) * s;

                // Off the feedback loop's critical path: overlaps with it.
                for (int k = 0; k < count; ++k)
                {
                    const auto coeffs = stageCoefficients (c[k], cutoffFactor[k]);
                    g[k] = coeffs.g;
                    b0[k] = coeffs.b0;
                    b1[k] = coeffs.b1;
                }
            }

            if constexpr (smoothWeights)
                for (std::size_t m = 0; m < 5; ++m)
                    w[m] = weightTarget[m] + (w[m] - weightTarget[m]) * s;

            Lanes input;
            if (sharedInput)
            {
                input = splat (in[0][i]);
            }
            else
            {
                input = Lanes {};
                for (int k = 0; k < count; ++k)
                    input[k] = in[k][i];
            }

            const Lanes u = input - r * y4;
            const Lanes x = driven ? (softClipLanes (driveGain * u + driveOffset) - driveRest) / driveGain : u;

            y1 = g * y1 + b1 * x1 + b0 * x;
            x1 = x;
            y2 = g * y2 + b1 * x2 + b0 * y1;
            x2 = y1;
            y3 = g * y3 + b1 * x3 + b0 * y2;
            x3 = y2;
            y4 = g * y4 + b1 * x4 + b0 * y3;
            x4 = y3;

            const Lanes mixed = w[0] * u + w[1] * y1 + w[2] * y2 + w[3] * y3 + w[4] * y4;

            for (int k = 0; k < count; ++k)
                out[k][i] = mixed[k];
        }

        for (int k = 0; k < count; ++k)
        {
            Filter& f = *filters[k];
            f.cutoffSmoothed = c[k];
            f.resonanceSmoothed = r[k];
            for (std::size_t m = 0; m < 5; ++m)
                f.weightsSmoothed[m] = w[m][k];
            f.stageOutputs = { y1[k], y2[k], y3[k], y4[k] };
            f.stageInputs = { x1[k], x2[k], x3[k], x4[k] };
        }
    }
};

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
    Filter* self = this;
    processGroup (&self, &in, &out, 1, numSamples);
}

void Filter::processGroup (Filter* const* filters, const float* const* in, float* const* out,
                           int count, int numSamples) noexcept
{
    count = count < 0 ? 0 : (count > maxGroupSize ? maxGroupSize : count);

    bool cutoffMoving = false;
    bool weightsMoving = false;

    for (int k = 0; k < count; ++k)
    {
        Filter& f = *filters[k];

        if (f.jump)
        {
            f.cutoffSmoothed = f.cutoff;
            f.resonanceSmoothed = f.resonance;
            f.weightsSmoothed = f.weights;
            f.jump = false;
        }

        // A smoothed value that has reached its target stays bit-identical under
        // the smoothing step, so skipping the step then changes nothing.
        cutoffMoving = cutoffMoving || f.cutoffSmoothed != f.cutoff || f.resonanceSmoothed != f.resonance;
        weightsMoving = weightsMoving || f.weightsSmoothed != f.weights;
    }

    const FilterGroupRunner runner { filters, count };

    if (cutoffMoving)
    {
        if (weightsMoving)
            runner.run<true, true> (in, out, numSamples);
        else
            runner.run<true, false> (in, out, numSamples);
    }
    else
    {
        if (weightsMoving)
            runner.run<false, true> (in, out, numSamples);
        else
            runner.run<false, false> (in, out, numSamples);
    }
}
}
