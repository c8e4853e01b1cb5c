/*
 * Paints the bottom bar's background with a 2-pixel rule along its top edge, and lays out two
 * labels that setUpLabel styles alike: the version near the right end and the helper line from the
 * left.
 */
#include "rui_components/StatusBar.h"

#include "rui_components/KRFonts.h"

StatusBar::StatusBar()
    : barFont (rui_components::KRFonts::getMyriadProFont())
{
    setUpLabel (versionLabel, juce::Justification::centred);
    versionLabel.setText ("V " + versionText, juce::dontSendNotification);
    setUpLabel (helperLabel, juce::Justification::centredLeft);
}

StatusBar::~StatusBar() = default;

void StatusBar::setUpLabel (KRLabel& label, juce::Justification justification)
{
    addAndMakeVisible (label);
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, juce::Colour (textColour));
    label.setFont (barFont);
    label.applyFontHeight (12.0f);
}

void StatusBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (ruleColour));
    g.drawLine (0.0f, 0.0f, (float) getWidth(), 0.0f, 2.0f);
}

void StatusBar::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // At width 1000, the version label sits at x 930 and is 60 wide, and the helper label starts
    // at 10 and is 480 wide; both stop 2 pixels above the bottom.
    versionLabel.setBounds ((int) (0.93 * w), 0, (int) (0.06 * w), h - 2);
    helperLabel.setBounds (10, 0, (int) (8.0 * (0.06 * w)), h - 2);
}
