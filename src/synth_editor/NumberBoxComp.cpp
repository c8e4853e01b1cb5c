#include "synth_editor/NumberBoxComp.h"

#include "synth_editor/NumberBoxText.h"

#include <cmath>

NumberBoxComp::NumberBoxComp (const juce::String& name) : juce::Slider (name)
{
}

juce::String NumberBoxComp::getTextFromValue (double value)
{
    return valueToText ? valueToText (value) : juce::Slider::getTextFromValue (value);
}

double NumberBoxComp::getValueFromText (const juce::String& text)
{
    const auto shownUnit = NumberBoxText::unitOf (getTextFromValue (getValue()));
    const auto unit = valueUnit.isNotEmpty() ? valueUnit : shownUnit;

    return NumberBoxText::parseTypedValue (text, unit, shownUnit).value_or (getValue());
}

void NumberBoxComp::mouseEnter (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    juce::Slider::mouseEnter (e);
}

double NumberBoxComp::arrowKeyStep() const
{
    const auto range = static_cast<float> (getMaximum() - getMinimum());
    return static_cast<double> (std::pow (10.0f, std::log10 (range / 100.0f)));
}

bool NumberBoxComp::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::upKey))
        setValue (getValue() + arrowKeyStep(), juce::sendNotificationAsync);
    else if (key.isKeyCode (juce::KeyPress::downKey))
        setValue (getValue() - arrowKeyStep(), juce::sendNotificationAsync);

    return true;
}
