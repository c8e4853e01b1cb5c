/*
 * Gives the combo box its look by passing the drawing work to shared widgetlook helpers. The
 * constructor colours pop-up menus black with a dark highlight, and each draw uses the box's own
 * background colour. Each time the framework lays out the text label, the label gets bounds and a
 * font that follow the box's current height.
 */
#include "rui_components/KRComboBoxLookAndFeel.h"

#include "rui_components/KRFonts.h"
#include "rui_components/WidgetLook.h"

namespace rui_components
{
KRComboBoxLookAndFeel::KRComboBoxLookAndFeel()
    : comboFont (KRFonts::getMyriadProFont())
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (popupMenuBackground));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (popupMenuHighlight));
}

KRComboBoxLookAndFeel::~KRComboBoxLookAndFeel() = default;

juce::Font KRComboBoxLookAndFeel::getPopupMenuFont()
{
    return widgetlook::popupMenuFont();
}

void KRComboBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    widgetlook::drawFlatComboBox (g, width, height, box, box.findColour (juce::ComboBox::backgroundColourId));
}

juce::Font KRComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The stored font copy gets its height from the box's current height and is returned by value.
    comboFont.setHeight (widgetlook::fieldTextHeight (box.getHeight()));
    return comboFont;
}

void KRComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (1, 1, box.getWidth() - 10, box.getHeight() - 2);
    // Calling getComboBoxFont here makes the label's text height follow the box at each layout.
    label.setFont (getComboBoxFont (box));
}
}
