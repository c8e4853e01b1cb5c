/*
 * Draws the display pages' widgets through a `LookAndFeel_V4` subclass. The menu colours and the
 * toggle text colours are set once in the constructor, and each override either draws a widget or
 * returns the pixel font sized to it. Button, drop-down and label fonts are 0.4 of the widget's
 * height, while menus use a fixed 10. The number boxes' bars are drawn by `CustomNumberBox`'s
 * shared routine.
 */
#include "synth_editor/LCDDisplayCompLookAndFeel.h"

#include "rui_components/CustomNumberBox.h"
#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"

LCDDisplayCompLookAndFeel::LCDDisplayCompLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, palette::lcdMenu);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::lcdMenuHighlight);
    setColour (juce::TextButton::textColourOnId, palette::lcdMenu);
    setColour (juce::TextButton::textColourOffId, palette::white);
}

juce::Font LCDDisplayCompLookAndFeel::pixelFont (float height)
{
    return rui_components::KRFonts::getFreePixelRegular().withHeight (height);
}

void LCDDisplayCompLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // The colour argument is ignored: an off button gets a 1-pixel white frame and an on button is
    // filled white, against which the menu-blue "on" text colour set in the constructor reads.
    g.setColour (palette::white);
    g.drawRect (button.getLocalBounds(), 1);

    if (button.getToggleState())
        g.fillRect (button.getLocalBounds());
}

juce::Font LCDDisplayCompLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A 24-pixel button gets a 9.6-pixel font.
    return pixelFont (0.4f * static_cast<float> (buttonHeight));
}

void LCDDisplayCompLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (palette::white);
    // The white frame is 1 pixel wide with 2-pixel corners, drawn over the menu's full size.
    g.drawRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height), 2.0f, 1.0f);
}

juce::Font LCDDisplayCompLookAndFeel::getPopupMenuFont()
{
    return pixelFont (10.0f);
}

void LCDDisplayCompLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                              juce::ComboBox& box)
{
    const auto w = static_cast<float> (width), h = static_cast<float> (height);
    // Boxes inside a property panel get square corners; all others get a radius of 1.
    const bool inPropertyPanel = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, inPropertyPanel ? 0.0f : 1.0f);

    // A 7x5 downward triangle whose right corner sits 7 pixels from the box's right edge,
    // vertically centred: for a height of 24 it spans y 9.5 to 14.5.
    const auto top = (h - 5.0f) / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (w - 14.0f, top, w - 7.0f, top, w - 10.5f, top + 5.0f);

    // The arrow fades when the box is disabled.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? (juce::uint8) 0xe6 : (juce::uint8) 0x33));
    g.fillPath (arrow);
}

juce::Font LCDDisplayCompLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return pixelFont (0.4f * static_cast<float> (box.getHeight()));
}

void LCDDisplayCompLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The text label covers x 1 to width - 9 and the height less 1 pixel at each edge, and takes
    // the box's pixel font.
    label.setBounds (1, 1, box.getWidth() - 10, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void LCDDisplayCompLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = pixelFont (0.4f * static_cast<float> (label.getHeight()));
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        // The maximum number of lines is how many font heights fit the text area, at least 1: a
        // 24-pixel label with a 6-pixel border has a 12-pixel area and a 9.6-pixel font, so one
        // line.
        g.drawFittedText (label.getText(), textArea, juce::Justification::centredLeft,
                          juce::jmax (1, static_cast<int> (static_cast<float> (textArea.getHeight()) / font.getHeight())),
                          label.getMinimumHorizontalScale());
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        // While the label is being edited and enabled, the frame uses the full-alpha outline
        // colour; a disabled label being edited draws its frame in whatever colour the context
        // already holds.
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

void LCDDisplayCompLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                  float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The bar drawing is shared with the other number boxes through `CustomNumberBox`.
    rui_components::CustomNumberBox::drawBarSlider (g, x, y, width, height, sliderPos, style, slider);
}
