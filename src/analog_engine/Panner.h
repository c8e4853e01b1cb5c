#pragma once

namespace analog
{
/** Places a mono signal in the stereo field with an equal-power law.

    The gains are cos and sin of pan x 90 degrees (from the engine's `fastSin`,
    so the centre gives 0.6963496 per side rather than 0.7071) and glide to new
    targets with a 50 ms time constant at 44100 Hz, so pan modulation that the
    voice computes once per block does not step.

    Contract: the voice sets the position once per block with `setPan` (0 = left,
    1 = right; not clamped here, the voice clamps) and calls `process` once per
    block on the audio thread. Nothing allocates, locks or throws.
*/
class Panner
{
public:
    /** Per-sample smoothing factor: a 50 ms time constant at 44100 Hz. */
    static constexpr float defaultSmoothing = 0.9995467f;

    void setPan (float newPan) noexcept { pan = newPan; }

    /** The next `process` starts at the target gains instead of gliding to them
        (first block of a note). */
    void jumpOnNextCall() noexcept { jump = true; }

    /** Writes numSamples gained copies of `in` to `left` and `right` (the voice
        uses 32). `left` may be the same buffer as `in`; `right` may not. */
    void process (const float* in, float* left, float* right, int numSamples) noexcept;

    /** `process` of two panners in one loop (their gain glides run side by
        side), each exactly as alone. The buffers of one must not overlap the
        other's. */
    static void processPair (Panner& first, const float* in1, float* left1, float* right1,
                             Panner& second, const float* in2, float* left2, float* right2, int numSamples) noexcept;

private:
    /** The block's target gains; applies a pending jump. */
    void startBlock (float& targetLeft, float& targetRight) noexcept;

    float smoothing = defaultSmoothing;
    float pan = 0.5f;
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    bool jump = true;
};
}
