#include "analog_engine/Filter.h"

#include "analog_engine/FastMathLanes.h"

namespace analog
{
namespace
{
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

// One lane per filter, in the same order as the scalar formulas, so each
// lane's result is bit-identical to filtering that filter alone.
static_assert (Filter::maxGroupSize == 2 * laneWidth);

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
        LaneState<V> state;
        LaneBuffers<V> buffers;

        connectLanes (buffers, in, out);
        loadLanes (state);

        for (int start = 0; start < numSamples; start += chunk)
        {
            const int n = numSamples - start < chunk ? numSamples - start : chunk;
            Lanes block[V][chunk];

            gatherChunk (buffers, block, start, n);
            filterChunk<V, smoothCutoffAndResonance, smoothWeights> (state, block, n);
            scatterChunk (buffers, block, start, n);
        }

        storeLanes (state);
    }

private:
    /** Samples per gather and scatter of `runLanes`. */
    static constexpr int chunk = 64;

    /** The settings and running state of V * laneWidth filters, one per lane. */
    template <int V>
    struct LaneState
    {
        // Settings, fixed for the call.
        Lanes s[V] {}, cutoffFactor[V] {}, cutoffTarget[V] {}, resonanceTarget[V] {}, weightTarget[5][V] {};
        Lanes driveGain[V] {}, driveOffset[V] {}, driveRest[V] {};
        LaneMask driven[V] {};

        // Smoothed values, with the stage coefficients of the present cutoff.
        Lanes c[V] {}, r[V] {}, w[5][V] {};
        Lanes g[V] {}, b0[V] {}, b1[V] {};

        // Stage outputs and each stage's input of the previous sample.
        Lanes y1[V] {}, y2[V] {}, y3[V] {}, y4[V] {}, x1[V] {}, x2[V] {}, x3[V] {}, x4[V] {};
    };

    /** Where each lane reads and writes: its filter's buffers, or silence and
        a scratch chunk for a lane without a filter. */
    template <int V>
    struct LaneBuffers
    {
        static constexpr float silence[chunk] {};
        float discarded[chunk];
        const float* source[V * laneWidth];
        float* destination[V * laneWidth];
    };

    template <int V>
    void connectLanes (LaneBuffers<V>& buffers, const float* const* in, float* const* out) const noexcept
    {
        for (int k = 0; k < V * laneWidth; ++k)
        {
            const bool used = k < count;
            buffers.source[k] = used ? in[k] : buffers.silence;
            buffers.destination[k] = used ? out[k] : buffers.discarded;
        }
    }

    /** Copies every filter's settings and state into its lane (lane 0's settings
        into the unused lanes) and works out the starting coefficients. */
    template <int V>
    void loadLanes (LaneState<V>& l) const noexcept
    {
        for (int k = 0; k < V * laneWidth; ++k)
        {
            const bool used = k < count;
            const Filter& f = *filters[used ? k : 0];
            const int v = k / laneWidth, j = k % laneWidth;

            l.s[v][j] = f.smoothing;
            l.cutoffFactor[v][j] = f.cutoffFactor;
            l.cutoffTarget[v][j] = f.cutoff;
            l.resonanceTarget[v][j] = f.resonance;
            l.c[v][j] = f.cutoffSmoothed;
            l.r[v][j] = f.resonanceSmoothed;
            l.driveGain[v][j] = f.inputDriveGain;
            l.driveOffset[v][j] = f.inputDriveOffset;
            l.driveRest[v][j] = softClip (f.inputDriveOffset); // keeps silence silent with an offset

            for (std::size_t m = 0; m < 5; ++m)
            {
                l.w[m][v][j] = f.weightsSmoothed[m];
                l.weightTarget[m][v][j] = f.weights[m];
            }

            if (used)
            {
                // clang-format off
                l.y1[v][j] = f.stageOutputs[0]; l.y2[v][j] = f.stageOutputs[1]; l.y3[v][j] = f.stageOutputs[2]; l.y4[v][j] = f.stageOutputs[3];
                l.x1[v][j] = f.stageInputs[0];  l.x2[v][j] = f.stageInputs[1];  l.x3[v][j] = f.stageInputs[2];  l.x4[v][j] = f.stageInputs[3];
                // clang-format on
            }
        }

        for (int v = 0; v < V; ++v)
        {
            stageCoefficientLanes (l.c[v], l.cutoffFactor[v], l.g[v], l.b0[v], l.b1[v]);
            l.driven[v] = l.driveGain[v] != 0.0f;
        }
    }

    /** Reads `n` samples from `start` on of every lane's source, one vector per sample. */
    template <int V>
    static void gatherChunk (const LaneBuffers<V>& buffers, Lanes (&block)[V][chunk], int start, int n) noexcept
    {
        const auto& source = buffers.source;
        for (int v = 0; v < V; ++v)
            for (int i = 0; i < n; ++i)
                block[v][i] = Lanes { source[v * laneWidth][start + i], source[v * laneWidth + 1][start + i],
                                      source[v * laneWidth + 2][start + i], source[v * laneWidth + 3][start + i] };
    }

    /** The per-sample loop of `runOne` on every lane at once, in place on `block`. */
    template <int V, bool smoothCutoffAndResonance, bool smoothWeights>
    static void filterChunk (LaneState<V>& l, Lanes (&block)[V][chunk], int n) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            for (int v = 0; v < V; ++v)
            {
                if constexpr (smoothCutoffAndResonance)
                {
                    l.c[v] = l.cutoffTarget[v] + (l.c[v] - l.cutoffTarget[v]) * l.s[v];
                    l.r[v] = l.resonanceTarget[v] + (l.r[v] - l.resonanceTarget[v]) * l.s[v];
                    // Off the feedback loop's critical path: overlaps with it.
                    stageCoefficientLanes (l.c[v], l.cutoffFactor[v], l.g[v], l.b0[v], l.b1[v]);
                }

                if constexpr (smoothWeights)
                    for (std::size_t m = 0; m < 5; ++m)
                        l.w[m][v] = l.weightTarget[m][v] + (l.w[m][v] - l.weightTarget[m][v]) * l.s[v];

                const Lanes u = block[v][i] - l.r[v] * l.y4[v];
                const Lanes x = l.driven[v] ? (softClipLanes (l.driveGain[v] * u + l.driveOffset[v]) - l.driveRest[v]) / l.driveGain[v] : u;

                l.y1[v] = l.g[v] * l.y1[v] + l.b1[v] * l.x1[v] + l.b0[v] * x;
                l.x1[v] = x;
                l.y2[v] = l.g[v] * l.y2[v] + l.b1[v] * l.x2[v] + l.b0[v] * l.y1[v];
                l.x2[v] = l.y1[v];
                l.y3[v] = l.g[v] * l.y3[v] + l.b1[v] * l.x3[v] + l.b0[v] * l.y2[v];
                l.x3[v] = l.y2[v];
                l.y4[v] = l.g[v] * l.y4[v] + l.b1[v] * l.x4[v] + l.b0[v] * l.y3[v];
                l.x4[v] = l.y3[v];

                block[v][i] = l.w[0][v] * u + l.w[1][v] * l.y1[v] + l.w[2][v] * l.y2[v] + l.w[3][v] * l.y3[v] + l.w[4][v] * l.y4[v];
            }
        }
    }

    /** Writes `n` filtered samples of every lane to its destination from `start` on. */
    template <int V>
    static void scatterChunk (LaneBuffers<V>& buffers, const Lanes (&block)[V][chunk], int start, int n) noexcept
    {
        for (int k = 0; k < V * laneWidth; ++k)
        {
            const int v = k / laneWidth, j = k % laneWidth;
            float* destination = buffers.destination[k];
            float* target = destination + (destination == buffers.discarded ? 0 : start);
            for (int i = 0; i < n; ++i)
                target[i] = block[v][i][j];
        }
    }

    /** Hands each filter's smoothed values and stage memories back from its lane. */
    template <int V>
    void storeLanes (const LaneState<V>& l) const noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            Filter& f = *filters[k];
            const int v = k / laneWidth, j = k % laneWidth;
            f.cutoffSmoothed = l.c[v][j];
            f.resonanceSmoothed = l.r[v][j];
            for (std::size_t m = 0; m < 5; ++m)
                f.weightsSmoothed[m] = l.w[m][v][j];
            f.stageOutputs = { l.y1[v][j], l.y2[v][j], l.y3[v][j], l.y4[v][j] };
            f.stageInputs = { l.x1[v][j], l.x2[v][j], l.x3[v][j], l.x4[v][j] };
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
