#pragma once

#include "analog_engine/Biquad.h"

#include <array>

namespace analog
{
/** The voice decimator's low-pass: a 12th-order inverse-Chebyshev cascade for
    88200 Hz. Flat (within 0.001 dB) to 15 kHz, -3 dB at 19.23 kHz, -30 dB at
    22.05 kHz and at least 100 dB down from 26 kHz, so what folds back below the
    engine's Nyquist frequency after dropping every second sample is inaudible.
    These are the values `ResamplerIIR::setup` designs for a ratio of 2, stored
    so the voices need no run-time design. */
inline constexpr std::array<BiquadCoefficients, 6> decimateBy2Sections { {
    { 0.586405277f, 0.291656226f, 0.355789334f, -0.820256114f },
    { 0.486978114f, 0.305481315f, 0.260162205f, -0.539599717f },
    { 0.405721605f, 0.360084951f, 0.157851458f, -0.329379648f },
    { 0.340500176f, 0.429164737f, 0.0616428666f, -0.17180793f },
    { 0.293598264f, 0.490581661f, -0.0140924025f, -0.0636858121f },
    { 0.268788874f, 0.526480973f, -0.0560571514f, -0.00800153241f },
} };

/** Integer-ratio rate change through a fixed biquad cascade.

    The voices use it to bring each filter path from 88200 Hz back to the
    engine's 44100 Hz (a default-constructed resampler is exactly that
    decimator). Audio thread only; nothing here allocates, locks or throws.
*/
class ResamplerIIRInt
{
public:
    static constexpr int maxSections = 8;

    /** Decimation by 2 through `decimateBy2Sections`, with cleared state. */
    ResamplerIIRInt() noexcept;

    /** factor < 0 decimates by -factor; factor > 0 interpolates by factor (each
        input scaled by `gain`, followed by factor - 1 zeros); 0 does nothing.
        `sections` must outlive the resampler; sectionCount is clamped to
        0..maxSections. Leaves the filter state as it is. */
    void setup (int factor, float gain, const BiquadCoefficients* sections, int sectionCount) noexcept;

    /** Zeroes the filter state (the voice calls this when it resets). */
    void reset() noexcept;

    /** Consumes `count` inputs. Decimating by m writes count / m outputs (the
        filtered m-th, 2m-th, ... inputs; the sample phase restarts with every
        call, so count should be a multiple of m); interpolating by n writes
        count * n outputs. `in` and `out` may be the same buffer when decimating. */
    void process (const float* in, float* out, int count) noexcept;

    /** Runs `number` resamplers over `count` inputs each, up to eight at a
        time on SIMD lanes where they decimate alike (same factor and
        sections): each gives exactly what its own `process` would. The
        resamplers must be distinct; in[k] may equal out[k] but no other
        buffer. */
    static void processGroup (ResamplerIIRInt* const* resamplers, const float* const* in, float* const* out,
                              int number, int count) noexcept;

    /** A decimator at rest (its whole state +0) that is given `count` inputs of
        +0 stays at rest and gives +0, as `process` would: writes those outputs
        and returns true. Otherwise does nothing and returns false. */
    bool restsThroughSilence (const float* in, float* out, int count) noexcept;

private:
    static void decimateLanes (ResamplerIIRInt* const* resamplers, const float* const* in, float* const* out,
                               int number, int count) noexcept;

    /** `number` decimators on V vectors; `fixedSections` their section count
        when known here, 0 otherwise. */
    template <int V, int fixedSections>
    static void decimateVectors (ResamplerIIRInt* const* resamplers, const float* const* in, float* const* out,
                                 int number, int count) noexcept;

    int factor = -2;
    float gain = 1.0f;
    int sectionCount = 0;
    const BiquadCoefficients* coefficients = nullptr;
    std::array<BiquadState, maxSections> sectionStates {};
};

/** Collects the voices' decimations of one block and runs them side by side
    (see `ResamplerIIRInt::processGroup`). Audio thread; nothing allocates. */
class DecimatorLanes
{
public:
    /** Two filter paths of a group of eight voices. */
    static constexpr int capacity = 16;

    /** Queues `resampler` over `count` inputs; beyond the capacity it runs at
        once, and one at rest fed silence gives its silence at once. */
    void add (ResamplerIIRInt& resampler, const float* in, float* out, int count) noexcept
    {
        // A path that carries nothing (most patches leave the second one
        // unused) takes no lane.
        if (resampler.restsThroughSilence (in, out, count))
            return;

        if (number == capacity)
        {
            resampler.process (in, out, count);
            return;
        }

        const auto k = static_cast<std::size_t> (number++);
        resamplers[k] = &resampler;
        inputs[k] = in;
        outputs[k] = out;
    }

    /** Runs and forgets every queued decimation. */
    void run (int count) noexcept
    {
        ResamplerIIRInt::processGroup (resamplers.data(), inputs.data(), outputs.data(), number, count);
        number = 0;
    }

private:
    std::array<ResamplerIIRInt*, capacity> resamplers {};
    std::array<const float*, capacity> inputs {};
    std::array<float*, capacity> outputs {};
    int number = 0;
};
}
