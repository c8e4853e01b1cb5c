#pragma once

#include "analog_engine/FilterMode.h"

#include <array>

namespace analog
{
/** A four-pole filter whose response is a mix of its input and stage outputs.

    Four one-pole low-pass stages in series (each with a zero at -0.265 and unity
    gain at DC) with feedback from the last stage to the input. The output is
    w0 u + w1 y1 + w2 y2 + w3 y3 + w4 y4, where u is the input after feedback and
    y1..y4 the stage outputs; the weights choose one of the `FilterMode`
    responses. The signal entering the stages can be saturated (`softClip`) with
    a gain k and an offset o: (softClip(k u + o) - softClip(o)) / k, which is
    practically clean for small k and asymmetric for o != 0.

    Cutoff, resonance and weights glide to their targets with a 50 ms time
    constant (one-pole smoothing per sample), so block-rate modulation and mode
    changes do not click; `clear` makes the next block start at the targets.

    Contract for the owner (the voice), all on the audio thread:
    - once per block, before `process`: `setCutoff`, `setResonance`,
      `setInputDrive`, `setMode` (each only stores a target);
    - `process` on a block at 88200 Hz (the voice uses 64 samples);
    - `clear` whenever the filter starts sounding again (stale state would burst).
    Nothing allocates, locks or throws. While a filter holds still (targets
    reached) it skips the per-sample smoothing and coefficient work; the output
    is the same to the bit. `processGroup` runs several filters at once for the
    same output at a fraction of the cost.

    Denormals: a silent, decaying filter produces them; the audio thread runs
    with flush-to-zero set by the processor.
*/
class Filter
{
public:
    static constexpr float defaultSmoothing = 0.9997733f;         // 50 ms at 88200 Hz
    static constexpr float defaultCutoffFactor = -7.1237933e-05f; // -2 pi / 88200
    static constexpr float minCutoffHz = 1.0f;
    static constexpr float maxCutoffHz = 40000.0f;

    Filter() noexcept;

    /** Sets the target weights of a mode 1..17; any other value is ignored. */
    void setMode (FilterMode mode) noexcept;

    /** Target cutoff in Hz; clamped to 1..40000 Hz while processing. */
    void setCutoff (float hz) noexcept { cutoff = hz; }

    /** Target feedback amount: 0..4 in this instrument, about 4 self-oscillates. */
    void setResonance (float amount) noexcept { resonance = amount; }

    /** Input saturation gain k and offset o; k = 0 bypasses the saturator. */
    void setInputDrive (float gain, float offset) noexcept
    {
        inputDriveGain = gain;
        inputDriveOffset = offset;
    }

    /** Zeroes the stage memories and makes the next `process` start at the targets. */
    void clear() noexcept;

    /** Filters numSamples samples; `in` and `out` may be the same buffer. */
    void process (const float* in, float* out, int numSamples) noexcept;

    /** Up to this many independent filters can run in lock-step. */
    static constexpr int maxGroupSize = 8;

    /** Runs `count` (1..maxGroupSize) independent filters over numSamples samples
        each, in lock-step: filters[k] reads in[k] and writes out[k], each
        exactly as its own `process` would. A filter's feedback loop is a long
        chain of dependent operations, so one filter alone leaves the processor
        mostly waiting; filters whose inputs do not depend on each other (the
        three formant bands, or the same path of several voices) finish in
        little more than the time of one. The filters must be distinct objects;
        in[k] may equal out[k]. */
    static void processGroup (Filter* const* filters, const float* const* in, float* const* out,
                              int count, int numSamples) noexcept;

    const std::array<float, 5>& getWeights() const noexcept { return weights; }
    float getInputDriveGain() const noexcept { return inputDriveGain; }
    float getInputDriveOffset() const noexcept { return inputDriveOffset; }

    /** The input saturator on its own: (softClip(k x + o) - softClip(o)) / k,
        or x when k = 0. */
    static float saturate (float x, float gain, float offset) noexcept;

private:
    friend struct FilterGroupRunner;

    float smoothing = defaultSmoothing;
    float cutoffFactor = defaultCutoffFactor;

    std::array<float, 5> weights { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };
    float cutoff = 1000.0f;
    float resonance = 0.0f;
    float inputDriveGain = 1.0f;
    float inputDriveOffset = 0.0f;
    bool jump = true;

    std::array<float, 4> stageOutputs {};
    std::array<float, 4> stageInputs {}; // each stage's input of the previous sample

    float cutoffSmoothed = cutoff;
    float resonanceSmoothed = resonance;
    std::array<float, 5> weightsSmoothed = weights;
};
}
