#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ruitest
{
/** A snapshot of `component` at `scale` (1 or 2), kept as a build artefact
    "<name>@<scale>x.png" in the test artefacts folder so that a person can
    look at it. Returns the picture for probing; at 2x every logical pixel
    (x, y) is found at (2x, 2y). A component that leaves parts of itself
    to its parent is shown over `backdrop` (by default: left transparent). */
juce::Image snapshotArtefact (juce::Component& component, const juce::String& name, int scale,
                              juce::Colour backdrop = juce::Colours::transparentBlack);

/** Draws `draw` into a width x height picture at `scale` (the drawing code
    sees logical coordinates) on a `background` fill, keeps it as an artefact
    like snapshotArtefact and returns it. */
juce::Image drawingArtefact (const juce::String& name, int width, int height, int scale, juce::Colour background,
                             const std::function<void (juce::Graphics&)>& draw);

/** The pixel at logical position (x, y) of a picture taken at `scale`. */
juce::Colour probe (const juce::Image& picture, int scale, float x, float y);

/** How many pixels of the logical area `area` (of a picture taken at
    `scale`) satisfy `test`. */
int countPixels (const juce::Image& picture, int scale, juce::Rectangle<int> area,
                 const std::function<bool (juce::Colour)>& test);

/** True when the two colours differ by at most `tolerance` in every channel. */
bool near (juce::Colour a, juce::Colour b, int tolerance = 2);
}
