#pragma once

#include "synth_editor/LCDMappableChildComp.h"
#include "synth_editor/NumberBoxComp.h"

/** A display widget holding one number box: a bar slider that shows only its
    value text (whitesmoke, over a transparent track), edited by dragging up
    and down (500 pixels for the whole range), by typing, or by the arrow keys.
    The page binds `numberBox` to its parameter. */
class LCDDisplayNumberBox : public LCDMappableChildComp
{
public:
    explicit LCDDisplayNumberBox (const juce::String& name);

    /** The text after the value: a space and `suffix` ("%" shows "30.00 %"). */
    void setSuffix (const juce::String& suffix);

    NumberBoxComp numberBox;

protected:
    juce::Component& content() override { return numberBox; }
};

/** A number box whose text is a time: milliseconds up to 999, seconds above
    (see `NumberBoxText::timeText`). Its value is in milliseconds, except in a
    box named "sustainTime", whose value is in seconds. */
class LCDDisplayTimeNumberBox : public LCDDisplayNumberBox
{
public:
    explicit LCDDisplayTimeNumberBox (const juce::String& name);
};
