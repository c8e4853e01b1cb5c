#pragma once

#include "synth_editor/LCDDisplayChildComp.h"

/** A display widget holding one toggle button whose text is the widget's name
    (the display look-and-feel draws it as a white frame, filled when on).

    The button is worked with the pointer only: it draws nothing to show it
    holds the keys, so it never takes them (KeysRule; see `LCDDisplayComp`
    for where they go instead). */
class LCDDisplayButton : public LCDDisplayChildComp
{
public:
    explicit LCDDisplayButton (const juce::String& name) : LCDDisplayChildComp (name), button (name)
    {
        button.setClickingTogglesState (true);
        addAndMakeVisible (button);
    }

    void resized() override { button.setBounds (getLocalBounds()); }

    juce::TextButton button;
};
