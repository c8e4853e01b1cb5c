/*
 * Sets up a transparent text label in the pixel font and, whenever the widget is resized, gives
 * the label a font of 0.4 of the widget's height and fills the widget with the label.
 */
#include "synth_editor/LCDDisplayLabel.h"

#include "rui_components/Palette.h"

LCDDisplayLabel::LCDDisplayLabel (const juce::String& name) : LCDDisplayChildComp (name), label (name, name)
{
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFontToUse ("FreePixel");
    label.setBorderSize (juce::BorderSize<int> (6));
    label.setColour (juce::Label::textColourId, palette::lcdText);
    label.setColour (juce::Label::backgroundColourId, palette::clear);
    addAndMakeVisible (label);
}

void LCDDisplayLabel::resized()
{
    // A 24-pixel-high widget gets a 9.6-pixel font.
    label.applyFontHeight (0.4f * static_cast<float> (getHeight()));
    label.setBounds (getLocalBounds());
}
