#pragma once

#include "analog_engine/EngineTiming.h"
#include "analog_engine/FastMath.h"

#include <cstdint>

namespace analog
{
/** The engine's one oscillator: the audio oscillators, their sub-oscillators
    (which double as hard-sync masters), the noise source and every LFO.

    An `Osc` mixes seven waveforms, each with its own level; a waveform whose
    level is exactly 0 costs nothing and draws no random numbers. With band
    limiting on, the saw, pulse and triangle (and any waveform at a sync
    restart) are corrected on the two samples either side of every step and
    corner with the polynomial residuals of OscResiduals.h, which keeps them
    free of audible aliasing at 88200 Hz. Control-rate instances (LFOs) run
    one sample per engine block without corrections.

    Hard sync: a master hands over, per sample, how far its next cycle start
    lies ahead (samples), how long ago its last one was, and whether one
    happened in this sample. A slave given those three arrays as its sync
    inputs restarts its own cycle at the same instant, corrected like any other
    step when band limited.

    Contract for owners (voices and the engine):
    - Thread: audio thread only. Nothing here allocates, locks or throws.
    - `prepare` once before rendering; `restart` at a note start.
    - Frequency, glide time, levels, pulse width, and for LFOs the phase, may be
      written between `process` calls; they take effect at the next call. The
      frequency glides with the glide time; `setIncrement` skips the glide.
    - The random waveforms draw from the engine-wide generator `engineRandom()`,
      in this order within a sample: noise, sample-and-hold, smooth random.
      Noise adds uniform values within +-level (times the noise scale when
      noise scaling is on); sample-and-hold holds one value per cycle; smooth
      random draws a straight line from one random point to the next per cycle.
    - The noise source is an `Osc` with only the noise level set (to the noise
      gain), noise scaling on and band limiting off.
*/
class Osc
{
public:
    // clang-format off
    enum class Waveform : int { sine = 0, saw, pulse, triangle, noise, sampleHold, smoothRandom };
    static constexpr int numWaveforms = 7;
    // clang-format on

    /** The rendering rate and its derived constants. */
    struct Setup
    {
        int blockSize;             ///< samples per `process` call
        float sampleRate;          ///< Hz
        float noiseScale;          ///< factor on the noise level when noise scaling is on
        float pulseWidthSmoothing; ///< one-pole coefficient per sample for the pulse width
    };

    /** Voice oscillators: 64 samples per call at 88200 Hz. */
    static constexpr Setup audioRate { timing::voiceBlockSize, timing::voiceRate, 1.4160320f, 0.9977375f };
    /** LFOs: one sample per 32-sample engine block. */
    static constexpr Setup controlRate { 1, timing::controlRate, 0.177004f, 0.87326735f };

    /** Neutral state: audio rate, 1000 Hz sine at level 1, no glide, pulse
        width 0.5, no sync, no band limiting, no noise scaling, phase 0. */
    Osc() noexcept = default;

    // clang-format off
    void prepare (const Setup& setup) noexcept;
    int getBlockSize() const noexcept                 { return blockSize; }
    // clang-format on

    //==============================================================================
    // clang-format off
    void setFrequency (float hz) noexcept              { frequency = hz; }
    float getFrequency() const noexcept                { return frequency; }
    /** Time constant of the frequency glide in seconds; 0 applies a new
        frequency at the next sample. */
    void setGlideTime (float seconds) noexcept         { glideTime = seconds; }
    void setLevel (Waveform w, float level) noexcept   { levels[static_cast<int> (w)] = level; }
    /** 0..1: the pulse is high while the phase is below it; the triangle peaks
        there. Smoothed per sample toward this target. */
    void setPulseWidth (float width) noexcept          { pulseWidth = width; }
    void setSyncEnabled (bool honourSyncInputs) noexcept { syncEnabled = honourSyncInputs; }
    /** Phase (cycles) at which a synced cycle restarts. */
    void setSyncPhase (float cycles) noexcept          { syncPhase = cycles; }
    void setBandLimited (bool correctEdges) noexcept   { bandLimited = correctEdges; }
    /** Multiply the noise level by the setup's noise scale. */
    void setNoiseScaled (bool scaled) noexcept         { noiseScaled = scaled; }
    // clang-format on

    /** Current phase in cycles, 0 <= phase < 1; LFOs set it directly. */
    // clang-format off
    void setPhase (float cycles) noexcept              { phase = cycles; }
    float getPhase() const noexcept                    { return phase; }
    /** Smoothed phase increment (cycles per sample); set it to
        frequency / sampleRate to skip a glide. */
    void setIncrement (float cyclesPerSample) noexcept { increment = cyclesPerSample; }
    float getIncrement() const noexcept                { return increment; }
    // clang-format on

    /** Note start: phase 0, the pulse width jumps to its target on the next
        call, fresh random values (two generator draws). */
    void restart() noexcept;

    //==============================================================================
    /** Renders `getBlockSize()` samples into `out` (overwritten).

        Every sync array holds `getBlockSize()` values and may be null.
        Inputs (honoured only with sync enabled): a non-zero `syncFlagIn[i]`
        restarts the cycle `syncSinceIn[i]` samples ago; with band limiting
        `syncUntilIn` and `syncSinceIn` also place the restart's corrections.
        Outputs: samples until this oscillator's next cycle start, samples since
        its last one, and 1 where a cycle started in that sample (else 0).
        A slave takes a master's three outputs as its three inputs; `out` must
        not alias any sync array. `out` may be null when only the sync outputs
        are wanted (the random waveforms still draw as they would), or when
        nothing is wanted at all: the oscillator then only moves on, unheard,
        as it would have while heard.
    */
    void process (const float* syncUntilIn, const float* syncSinceIn, const float* syncFlagIn,
                  float* out,
                  float* syncUntilOut, float* syncSinceOut, float* syncFlagOut) noexcept;

private:
    struct Edge;
    struct Block;
    struct Settings;
    struct Running;
    struct RandomState;

    // Loop kinds of `process`: a waveform index for a plain oscillator playing
    // that one waveform, or one of these.
    static constexpr int noShape = -1, anyShape = -2, generalKind = -3, noiseKind = -4, unheardKind = -5;

    /** The loop kind for this call's levels and sync arrays. */
    static int chooseLoop (const Settings& settings, const float* out,
                           const float* syncUntilOut, const float* syncSinceOut, const float* syncFlagOut) noexcept;
    // The loops of `process`, one file each (see OscLoop.h); each renders
    // `Settings::samples` samples and moves `Running` on.
    void renderPlain (int shape, const Settings& settings, Running& running, float* out) noexcept;
    template <bool steadyIncrement, bool steadyWidth, int shape>
    void renderPlainLoop (const Settings& settings, Running& running, float* out) noexcept;
    void renderNoise (const Settings& settings, Running& running, RandomState& random, float* out) noexcept;
    void moveOnUnheard (const Settings& settings, Running& running) noexcept;
    void renderGeneral (const Settings& settings, Running& running, RandomState& random, float* out,
                        float* syncUntilOut, float* syncSinceOut, float* syncFlagOut) noexcept;

    // Per-sample steps the loops share.
    inline bool advancePhase (float& ph, float inc, int i, const Block& sync) noexcept;
    template <int shape>
    static inline float plainValue (const float* level, float ph, float w) noexcept;
    static inline bool nearAnEdge (float ph, float w, float samplesPerCycle, int i, const Block& sync) noexcept;
    static inline float randomValues (RandomState& state, const float* level, bool cycleStart, float noiseGain, float ph) noexcept;

    // Band limiting (OscBandLimit.cpp).
    float bandLimitedValue (float ph, float w, float inc, float samplesPerCycle, int i, const Block& sync) noexcept;
    int gatherEdges (Edge* edges, float ph, float w, float inc, float samplesPerCycle, int i, const Block& sync) noexcept;

    int blockSize = audioRate.blockSize;
    float sampleRate = audioRate.sampleRate;
    float noiseScale = audioRate.noiseScale;
    float pulseWidthSmoothing = audioRate.pulseWidthSmoothing;

    float frequency = 1000.0f;
    float glideTime = 0.0f;
    float levels[numWaveforms] { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    float pulseWidth = 0.5f;
    bool syncEnabled = false;
    float syncPhase = 0.0f;
    bool bandLimited = false;
    bool noiseScaled = false;

    float pulseWidthSmoothed = 0.5f;
    bool jumpPulseWidth = false;
    float phase = 0.0f;
    std::uint32_t heldRandom = 0;
    float randomFrom = 0.0f, randomTo = 0.0f;
    float resetPhasePrevious = 0.0f, resetPhase = 0.0f;
    float increment = 0.0f;
};
}
