#include "synth_editor/LCDDisplayLabel.h"

LCDDisplayLabel::LCDDisplayLabel (const juce::String& name) : LCDDisplayChildComp (name), label (name, name)
{
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFontToUse ("FreePixel");
    label.setBorderSize (juce::BorderSize<int> (6));
    label.setColour (juce::Label::textColourId, juce::Colour (0xffb7bfcfu));
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (label);
}

void LCDDisplayLabel::resized()
{
    label.applyFontHeight (0.4f * static_cast<float> (getHeight()));
    label.setBounds (getLocalBounds());
}
