#pragma once

#include "analog_engine/Biquad.h"

#include <array>

namespace analog
{
/** Converts one channel of a continuous stream by an arbitrary ratio.

    The engine renders at 44100 Hz and owns one of these per output channel to
    reach the device rate. The method: a short FIR prefilter turns the input
    into quintic B-spline coefficients, so the spline through them interpolates
    the signal almost exactly; outputs are read off the spline at fractional
    positions. A 12th-order inverse-Chebyshev low-pass (`setup` designs it for
    the ratio) runs at the higher of the two rates: after the interpolator when
    upsampling, to remove images above the input's Nyquist frequency, and
    before it when downsampling, against aliasing. Within 1 % of unity ratio the
    cascade is skipped.

    Stream contract: the position and histories carry over between calls, so any
    way of slicing the input into calls gives the same output samples. Inputs
    that a call did not consume must be offered again at the start of the next
    call. A converter at rest (all state zero) that is given zeros only moves
    its position and writes zeros, which is what the full computation gives.

    Threads: `setup` and `reset` from the engine's setSampleRate/reset, `process`
    on the audio thread. Nothing allocates, locks or throws.
*/
class ResamplerIIR
{
public:
    static constexpr int maxSections = 8;

    /** ratio >= 1: upsampling, output rate / input rate. ratio < 0: downsampling
        by -ratio (input rate / output rate). Designs the cascade for |ratio|;
        the stream state (position, histories, filter state) is not touched.
        The int argument is unused. */
    void setup (float ratio, int unused = 0) noexcept;

    /** Starts a new stream: position, histories and filter state become 0. */
    void reset() noexcept;

    /** On entry *inCount is the number of inputs available and *outCount the most
        outputs wanted; on return they hold the numbers consumed and produced. */
    void process (const float* in, float* out, int* inCount, int* outCount) noexcept;

    /** Converts the two channels of one stream, `left` and `right` (set up and
        reset together, and so at the same position), as `process` on each
        does, sample for sample. While both sound and the anti-image cascade
        runs, their cascades run side by side in one loop; otherwise each
        channel converts alone. The counts are as for `process`, the same
        for both channels. */
    static void processPair (ResamplerIIR& left, ResamplerIIR& right, const float* inLeft, const float* inRight,
                             float* outLeft, float* outRight, int* inCount, int* outCount) noexcept;

    int getSectionCount() const noexcept { return sectionCount; }
    const BiquadCoefficients& getSection (int index) const noexcept { return sections[static_cast<std::size_t> (index)]; }

private:
    /** True when the state is all zeros and so are the `count` inputs. */
    bool isQuiet (const float* in, int count) const noexcept;
    template <bool quiet>
    void run (const float* in, float* out, int* inCount, int* outCount) noexcept;
    static void upsamplePair (ResamplerIIR& left, ResamplerIIR& right, const float* inLeft, const float* inRight,
                              float* outLeft, float* outRight, int* inCount, int* outCount) noexcept;
    void consume (float x) noexcept;
    float interpolate (float t) const noexcept;

    float ratio = 1.0f;
    int sectionCount = 0;
    std::array<BiquadCoefficients, maxSections> sections {};
    std::array<BiquadState, maxSections> sectionStates {};
    float position = 0.0f;

    // Newest first: inputs[0] is the latest input, inputs[5] the oldest; the
    // same for the prefiltered spline coefficients.
    std::array<float, 6> inputs {};
    std::array<float, 6> coefficients {};
};
}
