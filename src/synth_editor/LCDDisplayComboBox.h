#pragma once

#include "synth_editor/LCDMappableChildComp.h"

/** A display widget holding one drop-down box on a transparent background.
    The page fills it with `addItems` and follows its choices as a
    `juce::ComboBox::Listener`.

    The box is chosen from with the pointer (its menu, once open, also
    answers the keys). It draws nothing to show it holds the keys, so it
    never takes them itself (KeysRule; see `LCDDisplayComp` for where they
    go instead). */
class LCDDisplayComboBox : public LCDMappableChildComp
{
public:
    explicit LCDDisplayComboBox (const juce::String& name);

    /** Replaces the items (ids 1..n in order) and selects the one at the
        0-based `index`; an index of n or more selects nothing. Sends no
        change message. */
    void addItems (const juce::StringArray& items, int index);

    juce::ComboBox comboBox;

protected:
    juce::Component& content() override { return comboBox; }
};
