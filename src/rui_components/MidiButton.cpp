/*
 * Builds the inner toggle button. Its mouse release calls juce::Button's handling directly, past
 * any in KRImageToggleButton.
 */
#include "rui_components/MidiButton.h"

MidiButton::MidiButton (const juce::String& buttonName)
    : rui_components::KRImageToggleButton (buttonName)
{
}

void MidiButton::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);
}
