#include "analog_engine/Osc.h"

#include "analog_engine/FastMath.h"
#include "analog_engine/OscResiduals.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

/*  How the band limiting works

    The plain waveforms are computed from the phase as usual. Every step of a
    waveform (the saw's fall and the pulse's rise at the cycle start, the
    pulse's fall at the pulse width, a sync restart) and every corner (the
    triangle's trough and peak) is then smoothed by adding a residual on the
    two samples before it and the two after it. Because the increment is known,
    the distance to the next edge is known in advance ((1 - phase) / inc for
    the cycle start), so no delay line is needed: each sample looks at the edges
    that lie less than 2 samples before or after it and adds their residuals.

    The increment is limited to 40000 Hz at 88200 Hz, so a cycle lasts more
    than 2.2 samples and each window of 2 samples holds at most one cycle start
    and one width crossing.

    With sync, a master's restart takes the place of the slave's own edges:
    ahead of a restart the slave's edges count only up to it, then come the
    restart (a jump from wherever the slave would have been to the sync phase)
    and the edges of the new cycle; behind a restart the new cycle's edges, the
    restart and the old cycle's edges before it. The phase the slave was cut
    off at is predicted in `resetPhase` ahead of the restart and kept in
    `resetPhasePrevious` behind it, so both sides correct the same jump.
*/
namespace analog
{
namespace
{
    constexpr float maxFrequencyHz = 40000.0f;
    constexpr float reach = 2.0f;         // samples a residual reaches on each side
    constexpr float farAway = 1.0e30f;    // sync distance of an oscillator that stands still

    using Lanes = float __attribute__ ((vector_size (16)));
    using LaneMask = int __attribute__ ((vector_size (16)));

    float wrapPhase (float p) noexcept
    {
        // The usual case, exactly equal to the general one below and without
        // its float-int round trip on the phase's dependency chain.
        if (p >= 0.0f && p < 2.0f)
            return p >= 1.0f ? p - 1.0f : p;

        auto whole = static_cast<float> (static_cast<std::int32_t> (p));
        if (p < 0.0f)
            whole -= 1.0f;
        return p - whole;
    }

    float bipolar (std::uint32_t u) noexcept
    {
        return (static_cast<float> (u) * 0x1.0p-32f - 0.5f) * 2.0f;
    }

    float sineAt (float ph) noexcept              { return fastSin (ph * 6.2831855f * 0.15915494f); }
    float sawAt (float ph) noexcept               { return 2.0f * ph - 1.0f; }
    float pulseAt (float ph, float w) noexcept    { return ph < w ? 1.0f : -1.0f; }

    // From -1 at phase 0 up to +1 at w and back to -1; w = 0 and w = 1 never
    // divide by zero because the branch that would is then never taken.
    float triangleAt (float ph, float w) noexcept
    {
        return ph < w ? 2.0f * ph / w - 1.0f : (w + 1.0f - 2.0f * ph) / (1.0f - w);
    }

    float triangleSlopePerCycle (float ph, float w) noexcept
    {
        return ph < w ? 2.0f / w : -2.0f / (1.0f - w);
    }

    // Cycles from phase ph forward to the next width crossing, and back to the last one.
    float cyclesToWidth (float ph, float w) noexcept    { return ph < w ? w - ph : w + 1.0f - ph; }
    float cyclesSinceWidth (float ph, float w) noexcept { return ph >= w ? ph - w : ph - w + 1.0f; }
}

struct Osc::Edge
{
    enum Kind { cycleStart, widthCrossing, restart } kind;
    float jumpWeight;    // multiplies a jump H: -R(d)/2 before the edge, +R(d)/2 after it
    float cornerWeight;  // multiplies a slope change (per sample): S(d)/2
    float from, to;      // phases either side of a restart
};

// What stays fixed for one `process` call.
struct Osc::Block
{
    const float* until;
    const float* since;
    const float* flag;
    bool restarts;      // honour the sync flags
    bool corrections;   // correct around restarts
    bool widthEdges;    // a pulse or triangle is heard: track the width crossings
    bool cycleEdges;    // a saw, pulse or triangle is heard: track the cycle starts
};

//==============================================================================
void Osc::prepare (const Setup& setup) noexcept
{
    blockSize = setup.blockSize;
    sampleRate = setup.sampleRate;
    noiseScale = setup.noiseScale;
    pulseWidthSmoothing = setup.pulseWidthSmoothing;
}

void Osc::restart() noexcept
{
    auto& random = engineRandom();
    jumpPulseWidth = true;
    phase = 0.0f;
    heldRandom = random.next();
    randomFrom = 0.0f;
    randomTo = bipolar (random.next());
    resetPhasePrevious = resetPhase = 0.0f;
}

inline bool Osc::advancePhase (float& ph, float inc, int i, const Block& sync) noexcept
{
    bool cycleStarted = false;
    float p;

    if (sync.restarts && sync.flag[i] != 0.0f)
    {
        const float since = sync.since != nullptr ? sync.since[i] : 0.0f;
        p = since * inc + syncPhase;
        resetPhasePrevious = resetPhase;
        cycleStarted = true;
    }
    else
    {
        p = ph + inc;
    }

    if (p >= 1.0f)
        cycleStarted = true;

    ph = wrapPhase (p);
    return cycleStarted;
}

template <int shape>
inline float Osc::plainValue (const float* level, float ph, float w) noexcept
{
    // `shape` names the one waveform heard, or is `anyShape`: the same sum
    // without the tests of the levels that are known to be 0.
    constexpr auto heard = [] (Waveform wave) { return shape == anyShape || shape == static_cast<int> (wave); };
    float value = 0.0f;

    if (heard (Waveform::sine) && level[(int) Waveform::sine] != 0.0f)         value += level[(int) Waveform::sine] * sineAt (ph);
    if (heard (Waveform::saw) && level[(int) Waveform::saw] != 0.0f)           value += level[(int) Waveform::saw] * sawAt (ph);
    if (heard (Waveform::pulse) && level[(int) Waveform::pulse] != 0.0f)       value += level[(int) Waveform::pulse] * pulseAt (ph, w);
    if (heard (Waveform::triangle) && level[(int) Waveform::triangle] != 0.0f) value += level[(int) Waveform::triangle] * triangleAt (ph, w);

    return value;
}

// Cheap test of whether any correction reaches this sample: the same
// distances `gatherEdges` compares, with sync taken as near whenever a restart
// is less than 2 samples away on either side.
inline bool Osc::nearAnEdge (float ph, float w, float samplesPerCycle, int i, const Block& sync) const noexcept
{
    if (sync.cycleEdges && (ph * samplesPerCycle < reach || (1.0f - ph) * samplesPerCycle < reach))
        return true;

    if (sync.widthEdges
        && (cyclesToWidth (ph, w) * samplesPerCycle < reach || cyclesSinceWidth (ph, w) * samplesPerCycle < reach))
        return true;

    return sync.corrections
           && ((sync.until != nullptr && sync.until[i] < reach) || (sync.since != nullptr && sync.since[i] < reach));
}

//==============================================================================
void Osc::process (const float* syncUntilIn, const float* syncSinceIn, const float* syncFlagIn,
                   float* out,
                   float* syncUntilOut, float* syncSinceOut, float* syncFlagOut) noexcept
{
    if (jumpPulseWidth)
    {
        pulseWidthSmoothed = pulseWidth;
        jumpPulseWidth = false;
    }

    const Block sync { syncUntilIn, syncSinceIn, syncFlagIn,
                       syncEnabled && syncFlagIn != nullptr,
                       syncEnabled && bandLimited,
                       levels[(int) Waveform::pulse] != 0.0f || levels[(int) Waveform::triangle] != 0.0f,
                       levels[(int) Waveform::saw] != 0.0f || levels[(int) Waveform::pulse] != 0.0f
                           || levels[(int) Waveform::triangle] != 0.0f };

    const float target = frequency / sampleRate;
    const float glide = 1.0f - 1.0f / (glideTime * sampleRate + 1.0f);
    const float maxIncrement = maxFrequencyHz / sampleRate;
    const float noiseGain = noiseScaled ? levels[(int) Waveform::noise] * noiseScale
                                        : levels[(int) Waveform::noise];
    const bool anyCorrected = bandLimited
                              && (levels[(int) Waveform::sine] != 0.0f || levels[(int) Waveform::saw] != 0.0f
                                  || levels[(int) Waveform::pulse] != 0.0f || levels[(int) Waveform::triangle] != 0.0f);

    const bool anyRandom = levels[(int) Waveform::noise] != 0.0f || levels[(int) Waveform::sampleHold] != 0.0f
                           || levels[(int) Waveform::smoothRandom] != 0.0f;

    // The running state and the settings live in locals for the block: the
    // output arrays could otherwise alias the members and force a reload on
    // every sample (and the compiler can then specialise the loop).
    float ph = phase, width = pulseWidthSmoothed, incr = increment;
    float reciprocalOf = 0.0f, samplesPerCycle = farAway; // 1 / inc, recomputed when inc moves
    const float pulseWidthTarget = pulseWidth, widthSmoothing = pulseWidthSmoothing;
    float level[numWaveforms];
    for (int w = 0; w < numWaveforms; ++w)
        level[w] = levels[w];
    RandomState randomState { engineRandom(), heldRandom, randomFrom, randomTo };
    const int samples = blockSize;

    // An increment at its target and a pulse width whose smoothing step leaves
    // it as it is stay so for the whole block: the loop then skips both steps
    // (specialised below), for the same values.
    // Without glide (glide factor 0) the first step lands on a non-zero target
    // exactly, so the increment is steady from the start.
    if (glide == 0.0f && target != 0.0f && std::isfinite (incr - target))
        incr = target;
    const bool steadyIncrement = incr == target && std::bit_cast<std::uint32_t> (incr) == std::bit_cast<std::uint32_t> (target);
    const bool steadyWidth = std::bit_cast<std::uint32_t> (pulseWidthTarget + (width - pulseWidthTarget) * widthSmoothing)
                             == std::bit_cast<std::uint32_t> (width);

    // A pure noise source (the voice's noise, no sync either way) needs only
    // its phase kept and one draw per sample: a loop of its own, same values.
    const bool noiseOnly = ! sync.restarts && syncUntilOut == nullptr && syncSinceOut == nullptr && syncFlagOut == nullptr
                           && out != nullptr && level[(int) Waveform::noise] != 0.0f
                           && level[(int) Waveform::sampleHold] == 0.0f && level[(int) Waveform::smoothRandom] == 0.0f
                           && level[(int) Waveform::sine] == 0.0f && level[(int) Waveform::saw] == 0.0f
                           && level[(int) Waveform::pulse] == 0.0f && level[(int) Waveform::triangle] == 0.0f;

    // A plain oscillator (no sync arrays either way, no random waveform,
    // output wanted) computes its phases first - a chain of additions that must stay
    // in order - and then its values in a loop of their own, which the
    // compiler vectorises; the samples near an edge are corrected last. Same
    // values as the general loop. Its kind names the one waveform it plays
    // among sine, saw, pulse and triangle, or is `anyShape`.
    int kind = generalKind;
    if (noiseOnly)
    {
        kind = noiseKind;
    }
    else if (syncUntilIn == nullptr && syncSinceIn == nullptr && syncFlagIn == nullptr && syncUntilOut == nullptr
             && syncSinceOut == nullptr && syncFlagOut == nullptr && out != nullptr && ! anyRandom)
    {
        kind = noShape;
        for (int w = 0; w <= static_cast<int> (Waveform::triangle); ++w)
            if (level[w] != 0.0f)
                kind = kind == noShape ? w : anyShape;
        if (kind == noShape)
            kind = generalKind;
    }

    auto render = [&] (auto incrementIsSteady, auto widthIsSteady, auto kindTag)
    {
        constexpr int loopKind = decltype (kindTag)::value;

        if constexpr (loopKind != generalKind && loopKind != noiseKind)
        {
            constexpr int chunk = 64;
            float phases[chunk], widths[chunk], increments[chunk], cycleLengths[chunk];
            const bool cycleEdges = sync.cycleEdges, widthEdges = sync.widthEdges;

            for (int start = 0; start < samples; start += chunk)
            {
                const int n = samples - start < chunk ? samples - start : chunk;

                for (int j = 0; j < n; ++j)
                {
                    if constexpr (! decltype (widthIsSteady)::value)
                        width = pulseWidthTarget + (width - pulseWidthTarget) * widthSmoothing;

                    if constexpr (! decltype (incrementIsSteady)::value)
                    {
                        const float glided = target + (incr - target) * glide;
                        incr = glided != incr ? glided : target;
                    }

                    const float inc = incr < maxIncrement ? incr : maxIncrement;

                    if (inc != reciprocalOf)
                    {
                        reciprocalOf = inc;
                        samplesPerCycle = inc > 0.0f ? 1.0f / inc : farAway;
                    }

                    ph = wrapPhase (ph + inc);
                    phases[j] = ph;
                    widths[j] = width;
                    increments[j] = inc;
                    cycleLengths[j] = samplesPerCycle;
                }

                float* o = out + start;
                if constexpr (loopKind == anyShape)
                {
                    for (int j = 0; j < n; ++j)
                        o[j] = plainValue<anyShape> (level, phases[j], widths[j]);
                }
                else
                {
                    // The one level is not 0 (that is how the kind was chosen).
                    const float l = level[loopKind];
                    for (int j = 0; j < n; ++j)
                    {
                        const float p = phases[j];
                        if constexpr (loopKind == (int) Waveform::sine)     o[j] = 0.0f + l * sineAt (p);
                        if constexpr (loopKind == (int) Waveform::saw)      o[j] = 0.0f + l * sawAt (p);
                        if constexpr (loopKind == (int) Waveform::pulse)    o[j] = 0.0f + l * pulseAt (p, widths[j]);
                        if constexpr (loopKind == (int) Waveform::triangle) o[j] = 0.0f + l * triangleAt (p, widths[j]);
                    }
                }

                if (! anyCorrected)
                    continue;

                // nearAnEdge without sync arrays, four samples at a time: the
                // same products and comparisons, lane by lane.
                const auto correct = [&] (int j)
                {
                    o[j] = bandLimitedValue (phases[j], widths[j], increments[j], cycleLengths[j], start + j, sync);
                };
                const LaneMask cycleMask = cycleEdges ? LaneMask { -1, -1, -1, -1 } : LaneMask {};
                const LaneMask widthMask = widthEdges ? LaneMask { -1, -1, -1, -1 } : LaneMask {};
                const Lanes two = Lanes {} + reach, one = Lanes {} + 1.0f;
                int j = 0;

                for (; j + 4 <= n; j += 4)
                {
                    Lanes p, w, length;
                    std::memcpy (&p, phases + j, sizeof (p));
                    std::memcpy (&w, widths + j, sizeof (w));
                    std::memcpy (&length, cycleLengths + j, sizeof (length));

                    const LaneMask nearCycleStart = (p * length < two) | ((one - p) * length < two);
                    const Lanes toWidth = p < w ? w - p : w + one - p;
                    const Lanes sinceWidth = p >= w ? p - w : p - w + one;
                    const LaneMask nearWidth = (toWidth * length < two) | (sinceWidth * length < two);
                    const LaneMask near = (cycleMask & nearCycleStart) | (widthMask & nearWidth);

                    if ((near[0] | near[1] | near[2] | near[3]) != 0)
                        for (int k = 0; k < 4; ++k)
                            if (near[k] != 0)
                                correct (j + k);
                }

                for (; j < n; ++j)
                    if (nearAnEdge (phases[j], widths[j], cycleLengths[j], start + j, sync))
                        correct (j);
            }

            return;
        }

        for (int i = 0; i < samples; ++i)
        {
            if constexpr (loopKind == noiseKind)
            {
                if constexpr (! decltype (widthIsSteady)::value)
                    width = pulseWidthTarget + (width - pulseWidthTarget) * widthSmoothing;

                if constexpr (! decltype (incrementIsSteady)::value)
                {
                    const float glided = target + (incr - target) * glide;
                    incr = glided != incr ? glided : target;
                }

                const float inc = incr < maxIncrement ? incr : maxIncrement;
                ph = wrapPhase (ph + inc);
                // The general loop's sums: no waveform (0) plus the random part
                // (0 plus the noise).
                out[i] = 0.0f + (0.0f + bipolar (randomState.generator.next()) * noiseGain);
                continue;
            }

            if constexpr (! decltype (widthIsSteady)::value)
                width = pulseWidthTarget + (width - pulseWidthTarget) * widthSmoothing;

            if constexpr (! decltype (incrementIsSteady)::value)
            {
                // In single precision the glide stalls once a step is below half an
                // ulp of the increment: a few cents short of the note at 0.5 s, tens of
                // cents at several seconds. A step that no longer moves it lands it.
                const float glided = target + (incr - target) * glide;
                incr = glided != incr ? glided : target;
            }

            const float inc = incr < maxIncrement ? incr : maxIncrement;

            if (inc != reciprocalOf)
            {
                reciprocalOf = inc;
                samplesPerCycle = inc > 0.0f ? 1.0f / inc : farAway;
            }

            const bool cycleStarted = advancePhase (ph, inc, i, sync);

            if (out != nullptr || sync.corrections)
            {
                float value = anyCorrected && nearAnEdge (ph, width, samplesPerCycle, i, sync)
                                  ? bandLimitedValue (ph, width, inc, samplesPerCycle, i, sync)
                                  : plainValue<anyShape> (level, ph, width);
                if (anyRandom)
                    value += randomValues (randomState, level, cycleStarted, noiseGain, ph);
                if (out != nullptr)
                    out[i] = value;
            }
            else if (anyRandom)
            {
                randomValues (randomState, level, cycleStarted, noiseGain, ph);
            }

            const bool moving = inc > 0.0f;

            if (syncUntilOut != nullptr)
                syncUntilOut[i] = moving ? (1.0f - ph) * samplesPerCycle : farAway;

            if (syncSinceOut != nullptr)
                syncSinceOut[i] = moving ? ph * samplesPerCycle : farAway;

            if (syncFlagOut != nullptr)
                syncFlagOut[i] = cycleStarted ? 1.0f : 0.0f;
        }
    };

    auto renderKind = [&] (auto incrementIsSteady, auto widthIsSteady)
    {
        using W = Waveform;
        using std::integral_constant;
        switch (kind)
        {
            case noiseKind:         render (incrementIsSteady, widthIsSteady, integral_constant<int, noiseKind> {}); break;
            case (int) W::sine:     render (incrementIsSteady, widthIsSteady, integral_constant<int, (int) W::sine> {}); break;
            case (int) W::saw:      render (incrementIsSteady, widthIsSteady, integral_constant<int, (int) W::saw> {}); break;
            case (int) W::pulse:    render (incrementIsSteady, widthIsSteady, integral_constant<int, (int) W::pulse> {}); break;
            case (int) W::triangle: render (incrementIsSteady, widthIsSteady, integral_constant<int, (int) W::triangle> {}); break;
            case anyShape:          render (incrementIsSteady, widthIsSteady, integral_constant<int, anyShape> {}); break;
            default:                render (incrementIsSteady, widthIsSteady, integral_constant<int, generalKind> {}); break;
        }
    };

    if (steadyIncrement)
    {
        if (steadyWidth)
            renderKind (std::true_type {}, std::true_type {});
        else
            renderKind (std::true_type {}, std::false_type {});
    }
    else
    {
        if (steadyWidth)
            renderKind (std::false_type {}, std::true_type {});
        else
            renderKind (std::false_type {}, std::false_type {});
    }

    phase = ph;
    pulseWidthSmoothed = width;
    increment = incr;
    heldRandom = randomState.held;
    randomFrom = randomState.from;
    randomTo = randomState.to;
}

inline float Osc::randomValues (RandomState& state, const float* level, bool cycleStarted, float noiseGain, float ph) noexcept
{
    auto& random = state.generator;
    float value = 0.0f;

    if (level[(int) Waveform::noise] != 0.0f)
        value += bipolar (random.next()) * noiseGain;

    if (const float l = level[(int) Waveform::sampleHold]; l != 0.0f)
    {
        if (cycleStarted)
            state.held = random.next();

        value += l * bipolar (state.held);
    }

    if (const float l = level[(int) Waveform::smoothRandom]; l != 0.0f)
    {
        if (cycleStarted)
        {
            state.from = state.to;
            state.to = bipolar (random.next());
        }

        value += l * (state.from + (state.to - state.from) * ph);
    }

    return value;
}

//==============================================================================
int Osc::gatherEdges (Edge* edges, float ph, float w, float inc, float samplesPerCycle, int i, const Block& sync) noexcept
{
    if (! (inc > 0.0f))
        return 0;

    int count = 0;

    const auto add = [&] (Edge::Kind kind, float d, bool ahead, float from = 0.0f, float to = 0.0f)
    {
        const float halfStep = 0.5f * residual::step (d);
        edges[count++] = { kind, ahead ? -halfStep : halfStep, 0.5f * residual::corner (d), from, to };
    };

    // Ahead of this sample.
    float aheadLimit = reach;

    if (sync.corrections && sync.until != nullptr && sync.until[i] < reach)
    {
        const float restartIn = sync.until[i];
        aheadLimit = restartIn;
        resetPhase = wrapPhase (ph + restartIn * inc);
        add (Edge::restart, restartIn, true, resetPhase, syncPhase);

        if (const float d = restartIn + (1.0f - syncPhase) * samplesPerCycle; d < reach)
            add (Edge::cycleStart, d, true);

        if (const float d = restartIn + cyclesToWidth (syncPhase, w) * samplesPerCycle; d < reach)
            add (Edge::widthCrossing, d, true);
    }

    if (const float d = (1.0f - ph) * samplesPerCycle; d < aheadLimit)
        add (Edge::cycleStart, d, true);

    if (const float d = cyclesToWidth (ph, w) * samplesPerCycle; sync.widthEdges && d < aheadLimit)
        add (Edge::widthCrossing, d, true);

    // Behind this sample.
    if (sync.corrections && sync.since != nullptr && sync.since[i] < reach)
    {
        const float restartAgo = sync.since[i];
        add (Edge::restart, restartAgo, false, resetPhasePrevious, syncPhase);

        if (const float d = restartAgo + resetPhasePrevious * samplesPerCycle; d < reach)
            add (Edge::cycleStart, d, false);

        if (const float d = restartAgo + cyclesSinceWidth (resetPhasePrevious, w) * samplesPerCycle; d < reach)
            add (Edge::widthCrossing, d, false);

        if (const float d = restartAgo - (1.0f - syncPhase) * samplesPerCycle; d >= 0.0f)
            add (Edge::cycleStart, d, false);

        if (const float d = restartAgo - cyclesToWidth (syncPhase, w) * samplesPerCycle; d >= 0.0f)
            add (Edge::widthCrossing, d, false);
    }
    else
    {
        if (const float d = ph * samplesPerCycle; d < reach)
            add (Edge::cycleStart, d, false);

        if (const float d = cyclesSinceWidth (ph, w) * samplesPerCycle; sync.widthEdges && d < reach)
            add (Edge::widthCrossing, d, false);
    }

    return count;
}

float Osc::bandLimitedValue (float ph, float w, float inc, float samplesPerCycle, int i, const Block& sync) noexcept
{
    Edge edges[10];
    const int numEdges = gatherEdges (edges, ph, w, inc, samplesPerCycle, i, sync);

    // The triangle's slope change at its trough (the negative at its peak), per
    // sample. At w = 0 or 1 the triangle has a step instead of two corners.
    const float cornerChange = w > 0.0f && w < 1.0f ? 2.0f * inc / (w * (1.0f - w)) : 0.0f;
    float value = 0.0f;

    if (const float level = levels[(int) Waveform::sine]; level != 0.0f)
    {
        float v = sineAt (ph);
        for (int e = 0; e < numEdges; ++e)
            if (edges[e].kind == Edge::restart)
                v += (sineAt (edges[e].to) - sineAt (edges[e].from)) * edges[e].jumpWeight;
        value += level * v;
    }

    if (const float level = levels[(int) Waveform::saw]; level != 0.0f)
    {
        float v = sawAt (ph);
        for (int e = 0; e < numEdges; ++e)
        {
            const auto& edge = edges[e];
            if (edge.kind == Edge::cycleStart)
                v += -2.0f * edge.jumpWeight;
            else if (edge.kind == Edge::restart)
                v += (sawAt (edge.to) - sawAt (edge.from)) * edge.jumpWeight;
        }
        value += level * v;
    }

    if (const float level = levels[(int) Waveform::pulse]; level != 0.0f)
    {
        float v = pulseAt (ph, w);
        for (int e = 0; e < numEdges; ++e)
        {
            const auto& edge = edges[e];
            if (edge.kind == Edge::cycleStart)
                v += 2.0f * edge.jumpWeight;
            else if (edge.kind == Edge::widthCrossing)
                v += -2.0f * edge.jumpWeight;
            else
                v += (pulseAt (edge.to, w) - pulseAt (edge.from, w)) * edge.jumpWeight;
        }
        value += level * v;
    }

    if (const float level = levels[(int) Waveform::triangle]; level != 0.0f)
    {
        float v = triangleAt (ph, w);
        for (int e = 0; e < numEdges; ++e)
        {
            const auto& edge = edges[e];
            if (edge.kind == Edge::cycleStart)
                v += cornerChange * edge.cornerWeight;
            else if (edge.kind == Edge::widthCrossing)
                v += -cornerChange * edge.cornerWeight;
            else
                v += (triangleAt (edge.to, w) - triangleAt (edge.from, w)) * edge.jumpWeight
                     + (triangleSlopePerCycle (edge.to, w) - triangleSlopePerCycle (edge.from, w)) * inc * edge.cornerWeight;
        }
        value += level * v;
    }

    return value;
}
}
