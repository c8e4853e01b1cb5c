#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** The look of the number boxes in the mapping rows: bar-style sliders
    whose value is shown, and typed, in their text box.

    The text box (and any other label drawn by this look-and-feel) becomes
    editable by a single click once it has been painted, draws its text at
    a height of 0.08 x its width and outlines itself. Only the two bar
    styles draw a slider body (a bar in the track colour); every other
    style shows just its text box. Message thread only. */
class CustomNumberBox : public juce::LookAndFeel_V4
{
public:
    CustomNumberBox() = default;
    ~CustomNumberBox() override = default;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;

    /** The framework's slider text box in the regular embedded sans face. */
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

    /** The font drawLabel uses for `label`: its own font at 0.08 x its width. */
    static juce::Font textFontFor (const juce::Label& label);

    /** The body of a bar-style slider: a bar in the slider's track colour
        from the start of the track to `sliderPos`. Any other style draws
        nothing. Shared with the display pages' look. */
    static void drawBarSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               juce::Slider::SliderStyle style, juce::Slider& slider);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomNumberBox)
};
}
