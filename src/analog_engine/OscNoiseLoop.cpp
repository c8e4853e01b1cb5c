#include "analog_engine/OscLoop.h"

namespace analog
{
using namespace oscshape;

// A pure noise source (the voice's noise, no sync either way) needs only its
// phase and controls moved on as the general loop would, and one draw per
// sample. Same values as the general loop.
void Osc::renderNoise (const Settings& settings, Running& running, RandomState& random, float* out) noexcept
{
    withSteadiness (settings.steadyIncrement, settings.steadyWidth, [&] (auto incrementIsSteady, auto widthIsSteady) {
        const Settings s = settings;
        Running r = running;

        for (int i = 0; i < s.samples; ++i)
        {
            const float inc = r.stepControls<decltype (incrementIsSteady)::value, decltype (widthIsSteady)::value> (s);
            r.phase = wrapPhase (r.phase + inc);
            // The general loop's sums: no waveform (0) plus the random part
            // (0 plus the noise).
            out[i] = 0.0f + (0.0f + bipolar (random.generator->next()) * s.noiseGain);
        }

        running = r;
    });
}
}
