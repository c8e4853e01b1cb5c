#pragma once

#include "analog_engine/Osc.h"
#include "analog_engine/OscShapes.h"

#include <type_traits>

namespace analog
{
/*  What the render loops of `Osc::process` share: the settings fixed for one
    call, the state a call moves on, and the per-sample steps every loop takes.
    Internal to the Osc*.cpp files; audio thread only.

    `process` (Osc.cpp) fills these and picks one loop:
    - OscPlainLoop.cpp: sine, saw, pulse, triangle without sync or random
      waveforms, computed in chunks the compiler vectorises;
    - OscNoiseLoop.cpp: a pure noise source;
    - OscUnheardLoop.cpp: no output, no sync and no random waveform wanted;
    - OscGeneralLoop.cpp: everything else (sync in and out, random waveforms).
    Band-limited corrections near edges come from OscBandLimit.cpp.
    Every loop yields the same values the general one would.
*/

// The sync arrays and what is heard, fixed for one `process` call.
struct Osc::Block
{
    const float* until;
    const float* since;
    const float* flag;
    bool restarts;    // honour the sync flags
    bool corrections; // correct around restarts
    bool widthEdges;  // a pulse or triangle is heard: track the width crossings
    bool cycleEdges;  // a saw, pulse or triangle is heard: track the cycle starts
};

// Everything else fixed for one `process` call. The loops that write their
// output sample by sample copy it into a local: the output arrays could
// otherwise alias it and force a reload on every sample.
struct Osc::Settings
{
    Block sync;
    int samples;
    float target, glide, maxIncrement;      // increment glide and its ceiling
    float pulseWidthTarget, widthSmoothing; // pulse width smoothing
    float noiseGain;
    bool steadyIncrement, steadyWidth; // the step leaves them as they are all block
    bool anyCorrected, anyRandom;
    float level[numWaveforms];
};

// The state one `process` call moves on; written back to the members after it.
struct Osc::Running
{
    float phase, width, increment;
    float reciprocalOf, samplesPerCycle; // 1 / inc, recomputed when inc moves

    /** One sample's step of the pulse width and the increment glide; returns
        the increment clamped to the ceiling. A steady quantity is known to
        stay as it is, so its step is skipped (same value). */
    template <bool steadyIncrement, bool steadyWidth>
    float stepControls (const Settings& s) noexcept
    {
        if constexpr (! steadyWidth)
            width = s.pulseWidthTarget + (width - s.pulseWidthTarget) * s.widthSmoothing;

        if constexpr (! steadyIncrement)
        {
            // In single precision the glide stalls once a step is below half an
            // ulp of the increment: a few cents short of the note at 0.5 s, tens of
            // cents at several seconds. A step that no longer moves it lands it.
            const float glided = s.target + (increment - s.target) * s.glide;
            increment = glided != increment ? glided : s.target;
        }

        return increment < s.maxIncrement ? increment : s.maxIncrement;
    }

    void trackCycleLength (float inc) noexcept
    {
        if (inc != reciprocalOf)
        {
            reciprocalOf = inc;
            samplesPerCycle = inc > 0.0f ? 1.0f / inc : oscshape::farAway;
        }
    }
};

/** The random waveforms' state, held in locals while a block renders. */
struct Osc::RandomState
{
    RandomGenerator* generator;
    std::uint32_t held;
    float from, to;
};

/** Calls render (steadyIncrement, steadyWidth) with both as std::bool_constant,
    so that each loop is compiled once per combination. */
template <typename Render>
inline void withSteadiness (bool steadyIncrement, bool steadyWidth, Render&& render)
{
    if (steadyIncrement)
    {
        if (steadyWidth)
            render (std::true_type {}, std::true_type {});
        else
            render (std::true_type {}, std::false_type {});
    }
    else
    {
        if (steadyWidth)
            render (std::false_type {}, std::true_type {});
        else
            render (std::false_type {}, std::false_type {});
    }
}

//==============================================================================
template <int shape>
inline float Osc::plainValue (const float* level, float ph, float w) noexcept
{
    using namespace oscshape;
    // `shape` names the one waveform heard, or is `anyShape`: the same sum
    // without the tests of the levels that are known to be 0.
    constexpr auto heard = [] (Waveform wave) { return shape == anyShape || shape == static_cast<int> (wave); };
    float value = 0.0f;

    // clang-format off
    if (heard (Waveform::sine) && level[(int) Waveform::sine] != 0.0f)         value += level[(int) Waveform::sine] * sineAt (ph);
    if (heard (Waveform::saw) && level[(int) Waveform::saw] != 0.0f)           value += level[(int) Waveform::saw] * sawAt (ph);
    if (heard (Waveform::pulse) && level[(int) Waveform::pulse] != 0.0f)       value += level[(int) Waveform::pulse] * pulseAt (ph, w);
    if (heard (Waveform::triangle) && level[(int) Waveform::triangle] != 0.0f) value += level[(int) Waveform::triangle] * triangleAt (ph, w);
    // clang-format on

    return value;
}

// Cheap test of whether any correction reaches this sample: the same
// distances `gatherEdges` compares, with sync taken as near whenever a restart
// is less than 2 samples away on either side.
inline bool Osc::nearAnEdge (float ph, float w, float samplesPerCycle, int i, const Block& sync) noexcept
{
    using namespace oscshape;

    if (sync.cycleEdges && (ph * samplesPerCycle < reach || (1.0f - ph) * samplesPerCycle < reach))
        return true;

    if (sync.widthEdges
        && (cyclesToWidth (ph, w) * samplesPerCycle < reach || cyclesSinceWidth (ph, w) * samplesPerCycle < reach))
        return true;

    return sync.corrections
        && ((sync.until != nullptr && sync.until[i] < reach) || (sync.since != nullptr && sync.since[i] < reach));
}
}
