#include "synth_editor/LCDDisplayComboBox.h"

LCDDisplayComboBox::LCDDisplayComboBox (const juce::String& name) : LCDMappableChildComp (name)
{
    comboBox.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (comboBox);
}

void LCDDisplayComboBox::addItems (const juce::StringArray& items, int index)
{
    comboBox.clear (juce::dontSendNotification);
    comboBox.addItemList (items, 1);

    const auto position = juce::jmin (index, items.size());
    comboBox.setSelectedId (position < items.size() ? position + 1 : 0, juce::dontSendNotification);
}
