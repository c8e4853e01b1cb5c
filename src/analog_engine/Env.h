#pragma once

#include "analog_engine/EngineTiming.h"

#include <cstdint>
#include <limits>

namespace analog
{
/** The engine's envelope generator: idle, delay, attack, decay, sustain,
    release and finished.

    Each stage runs a phase from 0 to 1 at a fixed rate per sample and follows
    one segment from the level it began at to the stage's target level, either
    a straight line or an exponential (the curve setting). Settings may change
    in any stage: the setters only record what changed, and the next `process`
    applies the changes first, re-shaping the running segment so the output
    never jumps.

    Loop modes (the voice's "Loop" parameter minus 1):
    - 0: plain envelope.
    - 1: attack and decay repeat while the gate is open.
    - 2: attack, decay and release repeat while the gate is open.
    - 3: the first cycle plays normally; after it, attack-release cycles (the
         release at key-up leads into one more attack and release; with
         free-run the attack-release loop goes on for ever).
    One-shot skips the sustain: a completed decay goes straight to release.

    Thread: audio thread only, owned and driven by one voice or the engine.
    Nothing here allocates, locks or throws. Times are in seconds, levels in
    output units (0..1 in this system).
*/
class Env
{
public:
    enum Stage : int
    {
        idle = 0,
        delay,
        attack,
        decay,
        sustain,
        release,
        finished,
        numStages
    };

    /** How often the envelope is run. */
    struct Setup
    {
        int blockSize;             ///< samples rendered per `process` call
        float samplePeriodSeconds; ///< seconds per rendered sample
        float outputSmoothing;     ///< one-pole coefficient while a stage stands still (~50 ms)
    };

    /** Amplifier envelopes: 32 samples per call at 44100 Hz. */
    static constexpr Setup audioRate { timing::blockSize, 2.2675737e-05f, 0.9995467f };
    /** Filter, vibrato and LFO envelopes: one sample per 32-sample engine block. */
    static constexpr Setup controlRate { 1, 7.2562357e-04f, 0.9856951f };

    static constexpr float holdForever = std::numeric_limits<float>::infinity();

    /** Neutral state: zero times, sustain level 1 held for ever, straight
        curves, loop mode 0, start level 0, peak level 1, hard restart on, idle. */
    Env() noexcept;

    /** Sets the rendering rate. Call before rendering; does not change the stage. */
    void prepare (const Setup& setup) noexcept;

    //==============================================================================
    /** Setting writes. Each stores the value and, only when it differs from the
        current one, marks it for the next `process`. Call between `process`
        calls on the rendering thread. */
    void setGate (bool open) noexcept;
    void setDelayTime (float seconds) noexcept;
    void setAttackTime (float seconds) noexcept;
    void setDecayTime (float seconds) noexcept;
    void setSustainLevel (float level) noexcept;
    /** Seconds for the sustain to fall to the sustain end level; `holdForever` holds it. */
    void setSustainTime (float seconds) noexcept;
    void setReleaseTime (float seconds) noexcept;
    /** Curves: 0.5 is a straight segment; c in (0, 1) otherwise is exponential
        (0.2: fast start slowing toward the target). */
    void setAttackCurve (float curve) noexcept;
    void setDecayCurve (float curve) noexcept;
    void setSustainCurve (float curve) noexcept;
    void setReleaseCurve (float curve) noexcept;
    /** 0..3, see the class description. */
    void setLoopMode (int mode) noexcept;
    void setStartLevel (float level) noexcept;
    void setPeakLevel (float level) noexcept;
    void setSustainEndLevel (float level) noexcept;
    void setReleaseLevel (float level) noexcept;
    /** These three are read directly by `process`; they carry no change flag. */
    // clang-format off
    void setOneShot (bool shouldSkipSustain) noexcept        { oneShot = shouldSkipSustain; }
    void setHardRestart (bool fromStartLevel) noexcept       { hardRestart = fromStartLevel; }
    void setFreeRun (bool loopForever) noexcept              { freeRun = loopForever; }
    // clang-format on

    //==============================================================================
    /** Applies the pending setting changes, handles the gate and writes
        `blockSize` samples into `out` (overwritten). */
    void process (float* out) noexcept;

    /** Applies the pending setting changes now (also done by `process`). */
    void updateCoefficients() noexcept;

    /** Puts the envelope back to idle with every setting re-derived and the
        gate closed; the output is 0 until the gate opens again. */
    void returnToIdle() noexcept;

    //==============================================================================
    // clang-format off
    int getStage() const noexcept         { return stage; }
    bool getGate() const noexcept         { return gate; }
    float getStagePhase() const noexcept  { return stagePhase; }
    // clang-format on

    enum ChangeFlag : std::uint32_t
    {
        // clang-format off
        gateChanged            = 0x1,
        delayTimeChanged       = 0x2,
        attackTimeChanged      = 0x4,
        decayTimeChanged       = 0x8,
        sustainLevelChanged    = 0x10,
        sustainTimeChanged     = 0x20,
        releaseTimeChanged     = 0x40,
        attackCurveChanged     = 0x80,
        decayCurveChanged      = 0x100,
        sustainCurveChanged    = 0x200,
        releaseCurveChanged    = 0x400,
        loopModeChanged        = 0x800,
        startLevelChanged      = 0x1000,
        peakLevelChanged       = 0x2000,
        sustainEndLevelChanged = 0x4000,
        releaseLevelChanged    = 0x8000,
        allChanged             = 0xffff
        // clang-format on
    };

private:
    float rateFor (float seconds) const noexcept;
    float segmentValue() const noexcept;
    float updateCoeff (float x, bool recompute) noexcept;
    void beginStage (int newStage) noexcept;
    void restartAttackFromStartLevel() noexcept;
    void returnToAttack() noexcept;
    void rephase() noexcept;
    void completeStage() noexcept;
    void handleGate() noexcept;
    /** Renders the samples from `i` on that stay inside the running segment
        (the fast form of `process`'s per-sample step); returns where it stopped. */
    int followSegment (float* out, int i) noexcept;
    template <typename T>
    void write (T& field, T value, std::uint32_t flag) noexcept;

    int blockSize = audioRate.blockSize;
    float samplePeriod = audioRate.samplePeriodSeconds;
    float outputSmoothing = audioRate.outputSmoothing;

    float rates[numStages] {};
    float levels[numStages] {};
    float curves[numStages] { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };

    bool gate = false;
    float delayTime = 0.0f, attackTime = 0.0f, decayTime = 0.0f;
    float sustainLevel = 1.0f;
    float sustainTime = holdForever;
    float releaseTime = 0.0f;
    float attackCurve = 0.5f, decayCurve = 0.5f, sustainCurve = 0.5f, releaseCurve = 0.5f;
    int loopMode = 0;
    float startLevel = 0.0f, peakLevel = 1.0f, sustainEndLevel = 0.0f, releaseLevel = 0.0f;
    bool oneShot = false;
    bool hardRestart = true;
    bool freeRun = false;
    std::uint32_t changed = 0;

    int stage = idle;
    bool previousGate = false;
    float stageIncrement = 0.0f;
    float stagePhase = 0.0f;
    bool firstCycle = true;

    // The running segment: span * e^(exponent * stagePhase) + offset, or
    // span * stagePhase + offset when exponent is 0.
    float span = 0.0f, offset = 0.0f, exponent = 0.0f;
    float output = 0.0f;
};
}
