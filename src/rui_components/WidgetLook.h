#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Text sizes and drawing steps that every look-and-feel of the dark skin
    shares, so combo boxes, labels, buttons and menus look alike whichever
    look-and-feel draws them. Message thread only. */
namespace rui_components::widgetlook
{
/** Combo-box and label texts: min(0.75 x component height, 14). */
float fieldTextHeight (int componentHeight);

/** Text-button texts: min(0.6 x button height, 14). */
float buttonTextHeight (int buttonHeight);

/** Pop-up menus: a fresh regular sans face at height 16. */
juce::Font popupMenuFont();

/** The flat combo box: a `fill` rectangle with corner size 1 (square
    inside a juce::ChoicePropertyComponent), no outline, and a small
    down-pointing arrow 7 x 5 whose right tip is 7 pixels from the right
    edge, in the box's arrow colour at alpha 0.9 (0.2 when disabled). */
void drawFlatComboBox (juce::Graphics& g, int width, int height, juce::ComboBox& box, juce::Colour fill);

/** The arrow of drawFlatComboBox for a box of that size. */
juce::Path comboBoxArrow (float width, float height);
}
