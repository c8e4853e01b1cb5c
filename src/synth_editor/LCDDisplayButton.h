#pragma once

#include "synth_editor/LCDDisplayChildComp.h"

/** A display widget holding one toggle button whose text is the widget's name
    (the display look-and-feel draws it as a white frame, filled when on).

    The button is worked with the pointer only and never takes the keyboard
    focus: it would draw nothing to show it has it, and Return or the space
    bar would then switch it unseen (see `LCDDisplayComp` for where the keys
    go instead). */
class LCDDisplayButton : public LCDDisplayChildComp
{
public:
    explicit LCDDisplayButton (const juce::String& name) : LCDDisplayChildComp (name), button (name)
    {
        button.setClickingTogglesState (true);
        button.setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    void resized() override { button.setBounds (getLocalBounds()); }

    juce::TextButton button;
};
