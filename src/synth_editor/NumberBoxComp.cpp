/*
 * Converts between the value the slider holds and the text it shows, optionally through an engine
 * parameter's curve. Shown text goes value, then shownValue, then valueToText or the slider's own
 * text; typed text comes back through NumberBoxText and valueOfShown.
 */
#include "synth_editor/NumberBoxComp.h"

#include "rui_components/KeysRule.h"
#include "rui_components/Palette.h"
#include "synth_editor/NumberBoxText.h"

#include <algorithm>
#include <cmath>

NumberBoxComp::NumberBoxComp (const juce::String& name) : juce::Slider (name)
{
    // The box itself holds the keys, framed; its value field only while it
    // is typed into.
    setWantsKeyboardFocus (true);
    KeysRule::letHold (*this);
}

void NumberBoxComp::showEngineValues (const KREngineBase::Parameter& engineParameter)
{
    // Only a curved parameter is kept; a linear one clears it, so the box shows its own value.
    if (engineParameter.curve != 0)
        curvedParameter = engineParameter;
    else
        curvedParameter.reset();

    updateText();
}

double NumberBoxComp::shownValue (double value)
{
    if (! curvedParameter.has_value())
        return value;

    // Uses the slider's proportion, so the curve gets the position that the host parameter holds.
    const auto position = static_cast<float> (valueToProportionOfLength (value));
    return KREngineBase::valueFromNormalised (*curvedParameter, position);
}

double NumberBoxComp::valueOfShown (double shown)
{
    if (! curvedParameter.has_value())
        return shown;

    const auto& p = *curvedParameter;
    // Clamped first, so a typed value beyond the engine's range lands on that range's end.
    const auto inRange = juce::jlimit (p.minValue, p.maxValue, static_cast<float> (shown));
    return proportionOfLengthToValue (KREngineBase::normalisedFromValue (p, inRange));
}

juce::String NumberBoxComp::getTextFromValue (double value)
{
    const auto shown = shownValue (value);
    return valueToText ? valueToText (shown) : juce::Slider::getTextFromValue (shown);
}

double NumberBoxComp::getValueFromText (const juce::String& text)
{
    // A box reading "1.20 s" with valueUnit "ms" takes a bare 2 as 2000.
    const auto shownUnit = NumberBoxText::unitOf (getTextFromValue (getValue()));
    const auto unit = valueUnit.isNotEmpty() ? valueUnit : shownUnit;
    const auto typed = NumberBoxText::parseTypedValue (text, unit, shownUnit);

    // Text that cannot be read returns the current value, so nothing changes.
    return typed.has_value() ? valueOfShown (*typed) : getValue();
}

void NumberBoxComp::mouseEnter (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    juce::Slider::mouseEnter (e);
}

void NumberBoxComp::paintOverChildren (juce::Graphics& g)
{
    // Also true while the value field holds the focus for typing.
    if (! hasKeyboardFocus (true))
        return;

    g.setColour (palette::lcdText.withAlpha (0.8f));
    // One pixel per 24 of height, at least one: a box 48 pixels high gets a frame of 2.
    g.drawRect (getLocalBounds(), juce::jmax (1, getHeight() / 24));
}

double NumberBoxComp::arrowKeyStep() const
{
    const auto range = static_cast<float> (getMaximum() - getMinimum());
    // Equals range / 100: 0..1000 steps by 10, and -3..3 by 0.06, which an interval of 1 raises to
    // 1.
    const auto hundredth = static_cast<double> (std::pow (10.0f, std::log10 (range / 100.0f)));

    // A stepped box snaps every value to its steps: a hundredth of a small
    // range (an octave of -3..3) would snap straight back to where it was.
    return std::max (hundredth, getInterval());
}

bool NumberBoxComp::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::upKey))
        setValue (getValue() + arrowKeyStep(), juce::sendNotificationAsync);
    else if (key.isKeyCode (juce::KeyPress::downKey))
        setValue (getValue() - arrowKeyStep(), juce::sendNotificationAsync);

    return true;
}
