/*
 * Gives the preset menu a black background and a dark highlight, and serves its items the regular
 * sans face at height 18.
 */
#include "preset_handling/browser/PopupMenuLookAndFeel.h"

#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"

PopupMenuLookAndFeel::PopupMenuLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, palette::black);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::popupHighlight);
}

juce::Font PopupMenuLookAndFeel::getPopupMenuFont()
{
    auto font = rui_components::KRFonts::getMyriadProFont();
    font.setHeight (18.0f);
    return font;
}
