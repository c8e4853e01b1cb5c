/*
 * Renders one sample at a time: each step glides the controls, advances the phase (restarting it
 * at a sync flag), mixes the plain waveform value or its band-limited correction near an edge,
 * adds the random waveforms, and writes the three sync outputs. It works on local copies of the
 * settings, running and random state and writes the last two back after the block. `advancePhase`
 * copies `resetPhase`, predicted by `gatherEdges` ahead of a restart, into `resetPhasePrevious` at
 * the restart, so the corrections on both sides use the same jump.
 */
#include "analog_engine/OscLoop.h"

namespace analog
{
using namespace oscshape;

inline bool Osc::advancePhase (float& ph, float inc, int i, const Block& sync) noexcept
{
    bool cycleStarted = false;
    float p;

    if (sync.restarts && sync.flag[i] != 0.0f)
    {
        const float since = sync.since != nullptr ? sync.since[i] : 0.0f;
        // The restart lies `since` samples back, so the new phase is the sync phase plus the
        // distance travelled since then: since 0.3, inc 0.01, sync phase 0 gives 0.003.
        p = since * inc + syncPhase;
        resetPhasePrevious = resetPhase;
        cycleStarted = true;
    }
    else
    {
        p = ph + inc;
    }

    // Crossing 1 also counts as a cycle start, whether or not a restart came first.
    if (p >= 1.0f)
        cycleStarted = true;

    ph = wrapPhase (p);
    return cycleStarted;
}

inline float Osc::randomValues (RandomState& state, const float* level, bool cycleStarted, float noiseGain, float ph) noexcept
{
    auto& random = *state.generator;
    float value = 0.0f;

    if (level[(int) Waveform::noise] != 0.0f)
        value += bipolar (random.next()) * noiseGain;

    if (const float l = level[(int) Waveform::sampleHold]; l != 0.0f)
    {
        // The held value changes only at a cycle start. Draws follow the order noise,
        // sample-and-hold, smooth random.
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

        // Moves linearly from `from` to `to` as the phase runs from 0 to 1.
        value += l * (state.from + (state.to - state.from) * ph);
    }

    return value;
}

// One sample at a time, for every case the other loops leave out: sync inputs
// (restarts and their corrections), sync outputs, the random waveforms, or
// no output at all (a sync master that is not heard).
void Osc::renderGeneral (const Settings& settings, Running& running, RandomState& randomState, float* out,
                         float* syncUntilOut, float* syncSinceOut, float* syncFlagOut) noexcept
{
    withSteadiness (settings.steadyIncrement, settings.steadyWidth, [&] (auto incrementIsSteady, auto widthIsSteady) {
        const Settings s = settings;
        const Block sync = s.sync;
        Running r = running;
        RandomState random = randomState;

        for (int i = 0; i < s.samples; ++i)
        {
            const float inc = r.stepControls<decltype (incrementIsSteady)::value, decltype (widthIsSteady)::value> (s);
            r.trackCycleLength (inc);

            const bool cycleStarted = advancePhase (r.phase, inc, i, sync);

            // With corrections on, the value is computed even when unheard, so that `gatherEdges`
            // still predicts `resetPhase` ahead of each restart.
            if (out != nullptr || sync.corrections)
            {
                float value = s.anyCorrected && nearAnEdge (r.phase, r.width, r.samplesPerCycle, i, sync)
                                ? bandLimitedValue (r.phase, r.width, inc, r.samplesPerCycle, i, sync)
                                : plainValue<anyShape> (s.level, r.phase, r.width);
                if (s.anyRandom)
                    value += randomValues (random, s.level, cycleStarted, s.noiseGain, r.phase);
                if (out != nullptr)
                    out[i] = value;
            }
            else if (s.anyRandom)
            {
                // Draws still happen unheard, which keeps the generator's sequence the same as
                // when heard.
                randomValues (random, s.level, cycleStarted, s.noiseGain, r.phase);
            }

            const bool moving = inc > 0.0f;

            if (syncUntilOut != nullptr)
                syncUntilOut[i] = moving ? (1.0f - r.phase) * r.samplesPerCycle : farAway;

            if (syncSinceOut != nullptr)
                syncSinceOut[i] = moving ? r.phase * r.samplesPerCycle : farAway;

            if (syncFlagOut != nullptr)
                syncFlagOut[i] = cycleStarted ? 1.0f : 0.0f;
        }

        running = r;
        randomState = random;
    });
}
}
