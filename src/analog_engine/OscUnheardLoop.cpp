#include "analog_engine/OscLoop.h"

namespace analog
{
using namespace oscshape;

// Nothing is wanted of the oscillator (a sub-oscillator at level 0), no sync
// input restarts it and it draws nothing: only its phase and controls move on,
// step for step as the general loop moves them, whose values would be thrown
// away (and leave nothing of themselves behind without sync inputs).
void Osc::moveOnUnheard (const Settings& settings, Running& running) noexcept
{
    withSteadiness (settings.steadyIncrement, settings.steadyWidth, [&] (auto incrementIsSteady, auto widthIsSteady) {
        const Settings s = settings;
        Running r = running;

        for (int i = 0; i < s.samples; ++i)
            r.phase = wrapPhase (r.phase + r.stepControls<decltype (incrementIsSteady)::value, decltype (widthIsSteady)::value> (s));

        running = r;
    });
}
}
