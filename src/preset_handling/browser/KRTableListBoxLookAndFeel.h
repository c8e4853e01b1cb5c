#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset table's look: column titles in the bold sans face at half the
    header's height, with a small triangle on the sorted column. The table
    owns one and installs it on itself. Message thread only. */
class KRTableListBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KRTableListBoxLookAndFeel();

    void drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;

    juce::Font headerFont;
};
