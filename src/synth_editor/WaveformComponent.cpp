/*
 * Draws an illustrative LFO shape as a stroked path, built column by column. paint asks
 * createCurve for a path the size of the component. createCurve advances a phase across the width
 * and asks valueAt for each column's height. valueAt reads only the public settings (waveType,
 * amplitude, pulseWidth, the two noise tables), so a caller changes those and then repaints.
 */
#include "synth_editor/WaveformComponent.h"

#include "rui_components/Palette.h"

#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

/** The entry at `index`, or 0 when the index lies outside the table. */
float entryOrZero (const std::vector<float>& table, long index)
{
    // Bounds are checked before indexing, so a phase running past the end of a table, or an empty
    // table, draws 0 rather than reading out of range.
    return index >= 0 && index < static_cast<long> (table.size()) ? table[static_cast<size_t> (index)] : 0.0f;
}
} // namespace

WaveformComponent::WaveformComponent()
{
    // Neither this component nor its children take mouse clicks; they pass to whatever lies
    // behind.
    setInterceptsMouseClicks (false, false);
}

float WaveformComponent::valueAt (float p) const
{
    switch (waveType)
    {
        case sine:
            // Values are offset by 1 so that 1 is the vertical centre in createCurve; with
            // amplitude 0.5 a sine spans 0.5 to 1.5, the middle half of the height.
            return std::sin (p) * amplitude + 1.0f;
        case triangle:
            // asin of sin folds the phase into a triangle in [-pi/2, pi/2], and 2/pi scales it to
            // [-1, 1].
            return std::asin (std::sin (p)) * (2.0f / juce::MathConstants<float>::pi) * amplitude + 1.0f;
        case rectangle:
            // The rectangle is high while the phase within the cycle is at most pulseWidth of 2pi;
            // with pulseWidth 0.5 it is high for the first pi radians.
            return (std::fmod (p, twoPi) <= pulseWidth * twoPi ? amplitude : -amplitude) + 1.0f;
        case steppedNoise:
            // The whole part of the phase picks the table entry, so each entry holds across one
            // radian; p = 3.7 reads entry 3.
            return (entryOrZero (noiseSteps, static_cast<long> (p)) + 1.0f) * amplitude;
        case rampedNoise:
        {
            const auto k = static_cast<long> (p);
            const auto from = entryOrZero (noiseRamp, k), to = entryOrZero (noiseRamp, k + 1);
            // Linear interpolation between entries k and k+1 by the fractional part; p = 2.25
            // gives from + 0.25 * (to - from).
            return (from + (to - from) * (p - static_cast<float> (k)) + 1.0f) * amplitude;
        }
        default:
            return 0.0f;
    }
}

juce::Path WaveformComponent::createCurve (int width, int height) const
{
    const auto h = static_cast<float> (height);
    juce::Path curve;
    // The path starts on the centre line, so the first lineTo at column 0 joins it to the first
    // value; with no width only this start point remains.
    curve.startNewSubPath (0.0f, h / 2.0f);

    if (width <= 0)
        return curve;

    // One column advances cycles * 2pi / width radians, so the width shows `cycles` periods; width
    // 200 and cycles 1 give about 0.0314 per column.
    const float step = twoPi / static_cast<float> (width);
    float p = startPhase;

    for (int i = 0; i < width; ++i)
    {
        // Maps value v to y = h - v * h / 2: v 2 is the top, v 1 the middle, v 0 the bottom.
        curve.lineTo (static_cast<float> (i), h - valueAt (p) * h / 2.0f);
        p += cycles * step;
    }

    return curve;
}

void WaveformComponent::paint (juce::Graphics& g)
{
    g.setColour (palette::lcdWaveform);
    g.strokePath (createCurve (getWidth(), getHeight()),
                  juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
