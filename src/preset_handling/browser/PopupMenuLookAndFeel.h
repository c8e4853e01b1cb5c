#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Look-and-feel of the header's preset menu: a black menu with a dark grey
    highlight, its items in the regular sans face at height 18. The preset
    store owns one for the lifetime of the processor, so menus opened from any
    editor share it. Message thread only. */
class PopupMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PopupMenuLookAndFeel();

    juce::Font getPopupMenuFont() override;
};
