/*
 * Paints number-box labels and bar sliders for a look-and-feel. drawLabel sizes its text through
 * textFontFor, and drawLinearSlider passes straight on to drawBarSlider, ignoring its min and max
 * slider positions.
 */
#include "rui_components/CustomNumberBox.h"

#include "rui_components/KRFonts.h"

namespace rui_components
{
juce::Font CustomNumberBox::textFontFor (const juce::Label& label)
{
    // Example: a label 100 pixels wide gets text 8 pixels high.
    return label.getFont().withHeight (0.08f * (float) label.getWidth());
}

void CustomNumberBox::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillAll();

    // A number box is typed into after one click and keeps what was typed
    // when it loses focus. Set only on change: setEditable resets the
    // label's focus and accessibility state.
    if (! label.isEditableOnSingleClick() || label.isEditableOnDoubleClick() || label.doesLossOfFocusDiscardChanges())
        label.setEditable (true, false, false);

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = textFontFor (label);
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        // A zero-width label has a zero-height font, so drawing is skipped and the line count
        // below is never divided by zero. Example: a text area 20 pixels high with an 8-pixel font
        // allows 2 lines.
        if (font.getHeight() > 0.0f)
        {
            g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
            g.setFont (font);
            g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                              juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                              label.getMinimumHorizontalScale());
        }

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    // When a disabled label is being edited, no outline colour is set, so the rectangle is drawn
    // in the background colour set at the top.
    g.drawRect (label.getLocalBounds());
}

void CustomNumberBox::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    drawBarSlider (g, x, y, width, height, sliderPos, style, slider);
}

void CustomNumberBox::drawBarSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearBar && style != juce::Slider::LinearBarVertical)
        return;

    g.setColour (slider.findColour (juce::Slider::trackColourId));

    // Horizontal: the bar runs from x to sliderPos, inset half a pixel at top and bottom.
    // Vertical: it runs from sliderPos down to the bottom edge; for example, y 0, height 100 and
    // sliderPos 30 fill 70 pixels.
    if (style == juce::Slider::LinearBar)
        g.fillRect ((float) x, (float) y + 0.5f, sliderPos - (float) x, (float) height - 1.0f);
    else
        g.fillRect ((float) x + 0.5f, sliderPos, (float) width - 1.0f, (float) y + ((float) height - sliderPos));
}

juce::Label* CustomNumberBox::createSliderTextBox (juce::Slider& slider)
{
    auto* box = juce::LookAndFeel_V4::createSliderTextBox (slider);
    box->setFont (KRFonts::getMyriadProFont());
    return box;
}
}
