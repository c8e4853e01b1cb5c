#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The LFO page's picture of one LFO shape: `cycles` periods of a sine,
    triangle, rectangle or one of two noise shapes across the width, stroked
    in cyan.

    The page drives it directly: it writes the public settings and repaints.
    The picture is illustrative: the phase is the LFO's offset taken as radians,
    the pulse width is the LFO's width / 99 and `cycles` is the LFO's rate value
    (the free rate, or the index of the synchronised note value), none of them
    converted. The noise shapes read their values from `noiseSteps` and
    `noiseRamp` by the whole part of the phase, so one cycle from phase 0 shows
    seven noise values; columns beyond a table draw 0.

    Message thread only. */
class WaveformComponent : public juce::Component
{
public:
    enum WaveType
    {
        sine = 0,
        triangle,
        rectangle,
        steppedNoise,
        rampedNoise
    };

    WaveformComponent();

    void paint (juce::Graphics& g) override;

    /** The curve `paint` strokes, for a component of the given size. */
    juce::Path createCurve (int width, int height) const;

    float cycles = 1.0f;
    float amplitude = 0.5f;
    int waveType = sine;                      ///< a WaveType; any other value draws a flat line along the bottom
    float startPhase = 0.0f;                  ///< radians, of the first pixel column
    float pulseWidth = 0.5f;                  ///< share of a cycle the rectangle is high
    std::vector<float> noiseSteps, noiseRamp; ///< values in [-1, 1)

private:
    float valueAt (float phase) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformComponent)
};
