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

struct StageCoefficients
{
    float g, b0, b1;
};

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
constexpr int laneWidth = static_cast<int> (sizeof (Lanes) / sizeof (float));
static_assert (Filter::maxGroupSize == 2 * laneWidth);

inline Lanes splat (float v) noexcept { return Lanes { v, v, v, v }; }

/** `fastExp2` of FastMath.h, lane by lane, term for term (truncation,
    the step down for a set sign bit, the polynomial and both limits). */
inline Lanes fastExp2Lanes (Lanes x) noexcept
{
    LaneMask i = __builtin_convertvector(x, LaneMask);
    i += reinterpret_cast<LaneMask> (x) >> 31;
    const Lanes f = x - __builtin_convertvector(i, Lanes);
    const Lanes c = reinterpret_cast<Lanes> ((i + 127) << 23);
    Lanes y = ((0.07944154f * f + 0.22741129f) * f + 0.6931472f) * f * c + c;
    y = x < -126.0f ? splat (0.0f) : y;
    return x >= 128.0f ? splat (0x1.0p127f) : y;
}

/** `stageCoefficients`, lane by lane. */
inline void stageCoefficientLanes (Lanes cutoffHz, Lanes cutoffFactor, Lanes& g, Lanes& b0, Lanes& b1) noexcept
{
    const Lanes clamped = cutoffHz < Filter::minCutoffHz ? splat (Filter::minCutoffHz)
                                                         : (cutoffHz > Filter::maxCutoffHz ? splat (Filter::maxCutoffHz) : cutoffHz);
    g = fastExp2Lanes (clamped * cutoffFactor * log2e);
    b0 = (1.0f - g) / zeroNormaliser;
    b1 = b0 * zeroPosition;
}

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
        else if (count <= laneWidth)
            runLanes<1, smoothCutoffAndResonance, smoothWeights> (in, out, numSamples);
        else
            runLanes<2, smoothCutoffAndResonance, smoothWeights> (in, out, numSamples);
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

    /** `count` filters in V vectors of four lanes. Lanes beyond `count` run on
        silence with lane 0's settings and are thrown away. Inputs are gathered
        and outputs scattered per chunk of up to 64 samples, so an output may
        overwrite any input. */
    template <int V, bool smoothCutoffAndResonance, bool smoothWeights>
    void runLanes (const float* const* in, float* const* out, int numSamples) const noexcept
    {
        constexpr int width = laneWidth;
        constexpr int lanes = V * width;
        constexpr int chunk = 64;

        Lanes s[V] {}, cutoffTarget[V] {}, resonanceTarget[V] {}, c[V] {}, r[V] {}, cutoffFactor[V] {};
        Lanes driveGain[V] {}, driveOffset[V] {}, driveRest[V] {};
        Lanes g[V] {}, b0[V] {}, b1[V] {}, y1[V] {}, y2[V] {}, y3[V] {}, y4[V] {}, x1[V] {}, x2[V] {}, x3[V] {}, x4[V] {};
        Lanes w[5][V] {}, weightTarget[5][V] {};
        LaneMask driven[V] {};

        static constexpr float silence[chunk] {};
        float discarded[chunk];
        const float* source[lanes];
        float* destination[lanes];

        for (int k = 0; k < lanes; ++k)
        {
            const bool used = k < count;
            const Filter& f = *filters[used ? k : 0];
            const int v = k / width, j = k % width;
            source[k] = used ? in[k] : silence;
            destination[k] = used ? out[k] : discarded;

            s[v][j] = f.smoothing;
            cutoffFactor[v][j] = f.cutoffFactor;
            cutoffTarget[v][j] = f.cutoff;
            resonanceTarget[v][j] = f.resonance;
            c[v][j] = f.cutoffSmoothed;
            r[v][j] = f.resonanceSmoothed;
            driveGain[v][j] = f.inputDriveGain;
            driveOffset[v][j] = f.inputDriveOffset;
            driveRest[v][j] = softClip (f.inputDriveOffset); // keeps silence silent with an offset

            for (std::size_t m = 0; m < 5; ++m)
            {
                w[m][v][j] = f.weightsSmoothed[m];
                weightTarget[m][v][j] = f.weights[m];
            }

            if (used)
            {
                // clang-format off
                y1[v][j] = f.stageOutputs[0]; y2[v][j] = f.stageOutputs[1]; y3[v][j] = f.stageOutputs[2]; y4[v][j] = f.stageOutputs[3];
                x1[v][j] = f.stageInputs[0];  x2[v][j] = f.stageInputs[1];  x3[v][j] = f.stageInputs[2];  x4[v][j] = f.stageInputs[3];
                // clang-format on
            }
        }

        for (int v = 0; v < V; ++v)
        {
            stageCoefficientLanes (c[v], cutoffFactor[v], g[v], b0[v], b1[v]);
            driven[v] = driveGain[v] != 0.0f;
        }

        for (int start = 0; start < numSamples; start += chunk)
        {
            const int n = numSamples - start < chunk ? numSamples - start : chunk;
            Lanes block[V][chunk];

            for (int v = 0; v < V; ++v)
                for (int i = 0; i < n; ++i)
                    block[v][i] = Lanes { source[v * width][start + i], source[v * width + 1][start + i],
                                          source[v * width + 2][start + i], source[v * width + 3][start + i] };

            for (int i = 0; i < n; ++i)
            {
                for (int v = 0; v < V; ++v)
                {
                    if constexpr (smoothCutoffAndResonance)
                    {
                        c[v] = cutoffTarget[v] + (c[v] - cutoffTarget[v]) * s[v];
                        r[v] = resonanceTarget[v] + (r[v] - resonanceTarget[v]) * s[v];
                        // Off the feedback loop's critical path: overlaps with it.
                        stageCoefficientLanes (c[v], cutoffFactor[v], g[v], b0[v], b1[v]);
                    }

                    if constexpr (smoothWeights)
                        for (std::size_t m = 0; m < 5; ++m)
                            w[m][v] = weightTarget[m][v] + (w[m][v] - weightTarget[m][v]) * s[v];

                    const Lanes u = block[v][i] - r[v] * y4[v];
                    const Lanes x = driven[v] ? (softClipLanes (driveGain[v] * u + driveOffset[v]) - driveRest[v]) / driveGain[v] : u;

                    y1[v] = g[v] * y1[v] + b1[v] * x1[v] + b0[v] * x;
                    x1[v] = x;
                    y2[v] = g[v] * y2[v] + b1[v] * x2[v] + b0[v] * y1[v];
                    x2[v] = y1[v];
                    y3[v] = g[v] * y3[v] + b1[v] * x3[v] + b0[v] * y2[v];
                    x3[v] = y2[v];
                    y4[v] = g[v] * y4[v] + b1[v] * x4[v] + b0[v] * y3[v];
                    x4[v] = y3[v];

                    block[v][i] = w[0][v] * u + w[1][v] * y1[v] + w[2][v] * y2[v] + w[3][v] * y3[v] + w[4][v] * y4[v];
                }
            }

            for (int k = 0; k < lanes; ++k)
            {
                const int v = k / width, j = k % width;
                float* target = destination[k] + (destination[k] == discarded ? 0 : start);
                for (int i = 0; i < n; ++i)
                    target[i] = block[v][i][j];
            }
        }

        for (int k = 0; k < count; ++k)
        {
            Filter& f = *filters[k];
            const int v = k / width, j = k % width;
            f.cutoffSmoothed = c[v][j];
            f.resonanceSmoothed = r[v][j];
            for (std::size_t m = 0; m < 5; ++m)
                f.weightsSmoothed[m] = w[m][v][j];
            f.stageOutputs = { y1[v][j], y2[v][j], y3[v][j], y4[v][j] };
            f.stageInputs = { x1[v][j], x2[v][j], x3[v][j], x4[v][j] };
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
