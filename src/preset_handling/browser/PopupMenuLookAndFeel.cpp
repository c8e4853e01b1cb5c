#include "preset_handling/browser/PopupMenuLookAndFeel.h"

#include "rui_components/KRFonts.h"

PopupMenuLookAndFeel::PopupMenuLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::black);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff17181b));
}

juce::Font PopupMenuLookAndFeel::getPopupMenuFont()
{
    auto font = rui_components::KRFonts::getMyriadProFont();
    font.setHeight (18.0f);
    return font;
}
