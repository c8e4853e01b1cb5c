/*
 * Fills the display's drop-down box and selects an item without sending a change message, turning
 * the 0-based index into the box's 1-based item id.
 */
#include "synth_editor/LCDDisplayComboBox.h"

#include "rui_components/Palette.h"

LCDDisplayComboBox::LCDDisplayComboBox (const juce::String& name) : LCDMappableChildComp (name)
{
    comboBox.setColour (juce::ComboBox::backgroundColourId, palette::clear);
    addAndMakeVisible (comboBox);
}

void LCDDisplayComboBox::addItems (const juce::StringArray& items, int index)
{
    comboBox.clear (juce::dontSendNotification);
    comboBox.addItemList (items, 1);

    const auto position = juce::jmin (index, items.size());
    // With 3 items, index 1 selects id 2, and index 3 or 7 is clamped to 3, which selects id 0,
    // meaning nothing.
    comboBox.setSelectedId (position < items.size() ? position + 1 : 0, juce::dontSendNotification);
}
