#include "analog_engine/OscLoop.h"

#include <cstring>
#include <type_traits>

/*  The plain oscillator's loop: sine, saw, pulse and triangle without sync
    arrays either way and without random waveforms, output wanted.

    It computes its phases first - a chain of additions that must stay in
    order - and then its values in a loop of their own, which the compiler
    vectorises; the samples near an edge are corrected last. Same values as
    the general loop.
*/
namespace analog
{
namespace
{
using Lanes = float __attribute__ ((vector_size (16)));
using LaneMask = int __attribute__ ((vector_size (16)));
}

using namespace oscshape;

void Osc::renderPlain (int shape, const Settings& settings, Running& running, float* out) noexcept
{
    withSteadiness (settings.steadyIncrement, settings.steadyWidth, [&] (auto incrementIsSteady, auto widthIsSteady) {
        constexpr bool si = decltype (incrementIsSteady)::value, sw = decltype (widthIsSteady)::value;
        // clang-format off
        switch (shape)
        {
            case (int) Waveform::sine:     renderPlainLoop<si, sw, (int) Waveform::sine> (settings, running, out); break;
            case (int) Waveform::saw:      renderPlainLoop<si, sw, (int) Waveform::saw> (settings, running, out); break;
            case (int) Waveform::pulse:    renderPlainLoop<si, sw, (int) Waveform::pulse> (settings, running, out); break;
            case (int) Waveform::triangle: renderPlainLoop<si, sw, (int) Waveform::triangle> (settings, running, out); break;
            default:                       renderPlainLoop<si, sw, anyShape> (settings, running, out); break;
        }
        // clang-format on
    });
}

template <bool steadyIncrement, bool steadyWidth, int shape>
void Osc::renderPlainLoop (const Settings& settings, Running& running, float* out) noexcept
{
    // Only the phase loop reads the settings per sample, and it writes local
    // arrays only: no copy needed.
    const Settings& s = settings;
    Running r = running;

    constexpr int chunk = 64;
    float phases[chunk], widths[chunk], increments[chunk], cycleLengths[chunk];

    for (int start = 0; start < s.samples; start += chunk)
    {
        const int n = s.samples - start < chunk ? s.samples - start : chunk;

        for (int j = 0; j < n; ++j)
        {
            const float inc = r.stepControls<steadyIncrement, steadyWidth> (s);
            r.trackCycleLength (inc);
            r.phase = wrapPhase (r.phase + inc);
            phases[j] = r.phase;
            widths[j] = r.width;
            increments[j] = inc;
            cycleLengths[j] = r.samplesPerCycle;
        }

        float* o = out + start;
        if constexpr (shape == anyShape)
        {
            for (int j = 0; j < n; ++j)
                o[j] = plainValue<anyShape> (s.level, phases[j], widths[j]);
        }
        else
        {
            // The one level is not 0 (that is how the kind was chosen).
            const float l = s.level[shape];
            for (int j = 0; j < n; ++j)
            {
                // clang-format off
                const float p = phases[j];
                if constexpr (shape == (int) Waveform::sine)     o[j] = 0.0f + l * sineAt (p);
                if constexpr (shape == (int) Waveform::saw)      o[j] = 0.0f + l * sawAt (p);
                if constexpr (shape == (int) Waveform::pulse)    o[j] = 0.0f + l * pulseAt (p, widths[j]);
                if constexpr (shape == (int) Waveform::triangle) o[j] = 0.0f + l * triangleAt (p, widths[j]);
                // clang-format on
            }
        }

        if (! s.anyCorrected)
            continue;

        // nearAnEdge without sync arrays, four samples at a time: the
        // same products and comparisons, lane by lane.
        const auto correct = [&] (int j) {
            o[j] = bandLimitedValue (phases[j], widths[j], increments[j], cycleLengths[j], start + j, s.sync);
        };
        const LaneMask cycleMask = s.sync.cycleEdges ? LaneMask { -1, -1, -1, -1 } : LaneMask {};
        const LaneMask widthMask = s.sync.widthEdges ? LaneMask { -1, -1, -1, -1 } : LaneMask {};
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
            if (nearAnEdge (phases[j], widths[j], cycleLengths[j], start + j, s.sync))
                correct (j);
    }

    running = r;
}
}
