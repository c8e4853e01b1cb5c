#include "preset_handling/browser/PopupMenuLookAndFeel.h"

PopupMenuLookAndFeel::PopupMenuLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::black);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff17181b));
}
