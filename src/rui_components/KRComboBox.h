#pragma once

#include "rui_components/KRComboBoxLookAndFeel.h"

/** The library's combo box: a juce::ComboBox that carries and installs its
    own look-and-feel for its whole life. Owners set its background colour,
    add items with ids from 1 and select by id or by text. Message thread only. */
class KRComboBox : public juce::ComboBox
{
public:
    explicit KRComboBox (const juce::String& boxName);
    ~KRComboBox() override;

    rui_components::KRComboBoxLookAndFeel comboLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRComboBox)
};
