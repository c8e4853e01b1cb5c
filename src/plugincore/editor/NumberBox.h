#pragma once

#include "rui_components/CustomNumberBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The minimum and maximum box of a mapping row: a vertical bar with an
    editable value below it.

    Every way of changing the value ends in the slider's drag end, which the
    rows use to save: a mouse drag, a typed value, a wheel step and, here, an
    arrow-key step. While the pointer is over the box it takes the keyboard
    focus and keeps every key to itself; once the pointer has left, it gives
    the focus up again, so the editor's shortcut keys work as before. Message
    thread only.

    While it holds the keys (itself, or its value field while typed into)
    it is framed, so the player sees which box they change. */
class NumberBox : public juce::Slider
{
public:
    NumberBox();
    ~NumberBox() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** Up and down step the value by a hundredth of the range, as a drag
        would (drag start, value, drag end). Every key is reported handled. */
    bool keyPressed (const juce::KeyPress& key) override;

    void paintOverChildren (juce::Graphics& g) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }
    void focusOfChildComponentChanged (FocusChangeType) override { repaint(); }

private:
    rui_components::CustomNumberBox lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumberBox)
};
