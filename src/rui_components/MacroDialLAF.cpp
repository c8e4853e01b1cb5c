/*
 * Works out a dial's geometry from the slider's area and paints it in three layers: the track
 * ring, the knob body, then the value arc and pointer on top. forArea derives every length from
 * one clamped radius, and pointAt turns the slider's angles into positions. drawRotarySlider
 * strokes only when the line width is positive.
 */
#include "rui_components/MacroDialLAF.h"

MacroDialGeometry MacroDialGeometry::forArea (int x, int y, int width, int height)
{
    MacroDialGeometry d;
    d.centre = { (float) x + 0.5f * (float) width, (float) y + 0.5f * (float) height };
    // For a 100 x 80 area: min (51.28, 41.03) - 10 = 31.03. If either side is under 19.5 pixels
    // the result is negative, so it is held at 0.
    d.radius = juce::jmax (0.0f, juce::jmin ((float) width / 1.95f, (float) height / 1.95f) - 10.0f);
    // Continuing the example: min (15.5, 3.5) = 3.5. The width term keeps wide dials from getting
    // heavy strokes.
    d.lineWidth = juce::jmin (0.5f * d.radius, 0.035f * (float) width);
    // Sets the track's stroke centre inside the outer radius: 31.03 - 3.85 = 27.18.
    d.arcRadius = d.radius - 1.1f * d.lineWidth;
    // Here 31.03 - 10.5 = 20.53. The floor of 10 keeps a knob even when the radius is 0.
    d.knobRadius = juce::jmax (10.0f, d.radius - 3.0f * d.lineWidth);
    d.pointerRadius = juce::jmax (10.0f, d.knobRadius - 4.0f);
    d.pointerOuter = d.pointerRadius - 0.3f * d.lineWidth;
    d.pointerInner = 0.2f * (d.pointerRadius - d.lineWidth);
    return d;
}

juce::Point<float> MacroDialGeometry::pointAt (float distance, float angle) const
{
    // Screen y grows downward, hence the minus. Angle 0 gives the point straight above the centre,
    // and pi / 2 gives the point to its right.
    return { centre.x + distance * std::sin (angle), centre.y - distance * std::cos (angle) };
}

namespace
{
void strokeArc (juce::Graphics& g, const MacroDialGeometry& d, float from, float to)
{
    juce::Path arc;
    arc.addCentredArc (d.centre.x, d.centre.y, d.arcRadius, d.arcRadius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (d.lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
}

void MacroDialLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto d = MacroDialGeometry::forArea (x, y, width, height);
    // sliderPos runs from 0 to 1, so 0.5 lands midway between the two rotary angles.
    const auto valueAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const bool hasStrokes = d.lineWidth > 0.0f; // a zero-width stroke would only make empty paths

    g.setColour (juce::Colour (trackColour));
    if (hasStrokes)
        strokeArc (g, d, rotaryStartAngle, rotaryEndAngle);

    {
        // Restores the fill after the block, so the knob's gradient does not reach the strokes
        // drawn below.
        juce::Graphics::ScopedSaveState state (g);

        // A disabled dial keeps the track colour set above: a flat knob.
        if (slider.isEnabled())
            g.setGradientFill (juce::ColourGradient (juce::Colour (knobLightColour), d.centre - juce::Point<float> (5.0f * d.lineWidth, 5.0f * d.lineWidth),
                                                     juce::Colour (knobDarkColour), d.centre + juce::Point<float> (d.knobRadius, d.knobRadius),
                                                     true));

        g.fillEllipse (juce::Rectangle<float> (2.0f * d.knobRadius, 2.0f * d.knobRadius).withCentre (d.centre));
    }

    // A line width of 0 means the radius or width was 0. Only the knob, at its minimum size, is
    // drawn.
    if (! hasStrokes)
        return;

    g.setColour (juce::Colour (valueColour));
    strokeArc (g, d, rotaryStartAngle, valueAngle);

    // Runs from near the knob's edge towards the centre along the value angle.
    juce::Path pointer;
    pointer.startNewSubPath (d.pointAt (d.pointerOuter, valueAngle));
    pointer.lineTo (d.pointAt (d.pointerInner, valueAngle));
    g.strokePath (pointer, juce::PathStrokeType (d.lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
