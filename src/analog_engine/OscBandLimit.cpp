#include "analog_engine/OscLoop.h"
#include "analog_engine/OscResiduals.h"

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
using namespace oscshape;

struct Osc::Edge
{
    // clang-format off
    enum Kind { cycleStart, widthCrossing, restart } kind;
    float jumpWeight;    // multiplies a jump H: -R(d)/2 before the edge, +R(d)/2 after it
    float cornerWeight;  // multiplies a slope change (per sample): S(d)/2, 0 unless a triangle is heard
    float from, to;      // phases either side of a restart
    // clang-format on
};

int Osc::gatherEdges (Edge* edges, float ph, float w, float inc, float samplesPerCycle, int i, const Block& sync) noexcept
{
    if (! (inc > 0.0f))
        return 0;

    int count = 0;

    // Only the triangle has corners: without it no corner weight is read.
    const bool corners = levels[(int) Waveform::triangle] != 0.0f;
    const auto add = [&] (Edge::Kind kind, float d, bool ahead, float from = 0.0f, float to = 0.0f) {
        const float halfStep = 0.5f * residual::step (d);
        edges[count++] = { kind, ahead ? -halfStep : halfStep, corners ? 0.5f * residual::corner (d) : 0.0f, from, to };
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
