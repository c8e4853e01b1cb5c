/*
 * Sets up a bar-style slider as a text-only number box, and a time variant whose text comes from
 * `NumberBoxText::timeText`, in seconds or milliseconds.
 */
#include "synth_editor/LCDDisplayNumberBox.h"

#include "rui_components/Palette.h"
#include "synth_editor/NumberBoxText.h"

LCDDisplayNumberBox::LCDDisplayNumberBox (const juce::String& name) : LCDMappableChildComp (name), numberBox (name)
{
    numberBox.setSliderStyle (juce::Slider::LinearBarVertical);
    numberBox.setSliderSnapsToMousePosition (false);
    // A 500-pixel drag spans the whole range: 50 pixels move a 0-to-100 parameter by 10.
    numberBox.setMouseDragSensitivity (500);
    numberBox.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 96, 32);
    numberBox.setColour (juce::Slider::trackColourId, palette::clear);
    numberBox.setColour (juce::Slider::textBoxOutlineColourId, palette::clear);
    numberBox.setColour (juce::Slider::textBoxTextColourId, palette::numberBoxText);
    numberBox.setColour (juce::Slider::thumbColourId, palette::numberBoxThumb);
    addAndMakeVisible (numberBox);
    numberBox.setTextBoxIsEditable (true);
    numberBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

void LCDDisplayNumberBox::setSuffix (const juce::String& suffix)
{
    numberBox.setTextValueSuffix (" " + suffix);
}

LCDDisplayTimeNumberBox::LCDDisplayTimeNumberBox (const juce::String& name) : LCDDisplayNumberBox (name)
{
    // The unit is fixed at construction from the slider's name, which is the `name` passed in.
    const bool inSeconds = numberBox.getName() == "sustainTime";
    numberBox.valueUnit = inSeconds ? "s" : "ms";
    numberBox.valueToText = [inSeconds] (double value) { return NumberBoxText::timeText (value, inSeconds); };
    // The text was built before `valueToText` was set, so it is refreshed here.
    numberBox.updateText();
}
