#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where the parts of a macro dial go for a given slider area. Every length
    is in pixels and never negative: below about 20 pixels the design's radius
    formula turns negative, so the radius stops at 0 there (the track, value
    arc and pointer then vanish) while the knob body keeps its minimum radius
    of 10 and may reach past the area. */
struct MacroDialGeometry
{
    juce::Point<float> centre;
    float radius = 0.0f;        // outer radius, the basis of everything else
    float lineWidth = 0.0f;     // track, value arc and pointer thickness
    float arcRadius = 0.0f;     // radius of the track and the value arc
    float knobRadius = 0.0f;    // the shaded knob body, at least 10
    float pointerRadius = 0.0f; // at least 10
    float pointerOuter = 0.0f;  // pointer's distances from the centre
    float pointerInner = 0.0f;

    static MacroDialGeometry forArea (int x, int y, int width, int height);

    /** The point `distance` from the centre along `angle` (radians clockwise
        from twelve o'clock, as the framework's rotary sliders measure it). */
    juce::Point<float> pointAt (float distance, float angle) const;
};

/** Draws the macro dials: a dark track ring, an amber value arc from the start
    angle to the value, a shaded knob and an amber pointer. The owner sets the
    range, rotary angles and colours of its sliders. Message thread only. */
class MacroDialLAF : public juce::LookAndFeel_V4
{
public:
    MacroDialLAF() = default;
    ~MacroDialLAF() override = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    static constexpr juce::uint32 trackColour = 0xff363636;
    static constexpr juce::uint32 valueColour = 0xffffb608;
    static constexpr juce::uint32 knobLightColour = 0xff696969;
    static constexpr juce::uint32 knobDarkColour = 0xff424242;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroDialLAF)
};
