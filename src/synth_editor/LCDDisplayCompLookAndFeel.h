#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the display pages: white-framed toggle buttons (filled white,
    with blue text, when on), blue drop-down menus, borderless drop-down boxes
    with a small filled arrow, labels drawn left-justified in the pixel font,
    and an invisible bar behind the number boxes. Every text it draws uses the
    embedded pixel font, sized in proportion to its widget.

    Each page owns one and installs it on itself, so its widgets inherit it;
    it must outlive every component that uses it. Message thread only. */
class LCDDisplayCompLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LCDDisplayCompLookAndFeel();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    /** Left-justified and vertically centred whatever the label's own
        justification; a disabled label draws its text and frame at half alpha. */
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    /** Only the bar styles draw (a bar in the track colour); any other slider
        style draws nothing. */
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    /** The pixel font at `height`. */
    static juce::Font pixelFont (float height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDDisplayCompLookAndFeel)
};
