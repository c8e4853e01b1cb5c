/*
 * Lays out the synth list panel: a title label across the top, the list box driven by the contents
 * model below it, and two pictures drawn stretched into areas that resized computes. The model's
 * change message is relayed: its selected name is copied into selectedSynthName, and this
 * component sends its own change message.
 */
#include "rui_components/SynthBrowser.h"

#include "VelmoraSkinPictures.h"
#include "rui_components/LazyPicture.h"
#include "rui_components/Palette.h"

SynthBrowser::SynthBrowser()
{
    addAndMakeVisible (listBox);
    listBox.setModel (&contents);
    listBox.setColour (juce::ListBox::backgroundColourId, palette::clear);

    // Decoded when drawn: the panel is closed at the start.
    bodyPicture = LazyPicture::whenUsed (VelmoraSkinPictures::SynthListBody_png, (size_t) VelmoraSkinPictures::SynthListBody_pngSize);
    footerPicture = LazyPicture::whenUsed (VelmoraSkinPictures::SynthListFooter_png, (size_t) VelmoraSkinPictures::SynthListFooter_pngSize);

    contents.addChangeListener (this);

    addAndMakeVisible (titleLabel);
    titleLabel.setColour (juce::Label::backgroundColourId, palette::synthListTitle);
    titleLabel.setColour (juce::Label::textColourId, palette::synthListTitleText);
    titleLabel.setEditable (false);
    titleLabel.setText ("Available Synth Options", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
}

SynthBrowser::~SynthBrowser()
{
    contents.removeChangeListener (this);
}

void SynthBrowser::paint (juce::Graphics& g)
{
    g.drawImage (bodyPicture, bodyArea, picturePlacement);
    g.drawImage (footerPicture, footerArea, picturePlacement);
}

void SynthBrowser::resized()
{
    const auto w = (double) getWidth();
    const auto h = (double) getHeight();
    // The title height t is 7.44% of the height. At h 600, t is 44.64, the list is 564.29 tall and
    // starts at y 46, and rows are 240 high.
    const auto t = 0.0744 * h;
    const auto listHeight = h - 0.8 * t;

    titleLabel.setBounds (0, 0, getWidth(), (int) t);
    titleLabel.applyFontHeight (juce::jmin (0.05f * (float) titleLabel.getWidth(), 0.5f * (float) titleLabel.getHeight()));

    // The body picture reaches 20 pixels past the right edge, and its height is 1.1 times the list
    // height.
    bodyArea = juce::Rectangle<double> (0.0, 0.8 * t, w + 20.0, 1.1 * listHeight).toFloat();

    // Floored at 1, so a zero height still gives a valid row height.
    const auto rowHeight = juce::jmax (1, (int) (0.4 * h));
    listBox.setRowHeight (rowHeight);
    listBox.getViewport()->setSingleStepSizes (20, rowHeight);
    listBox.updateContent();
    listBox.setBounds (0, (int) (2.0 + t), getWidth(), (int) listHeight);

    // The footer starts 88% of the way down the list, so it overlaps the list's lower part.
    footerArea = juce::Rectangle<double> (3.0, 2.0 + t + 0.88 * listHeight, w - 3.0, t).toFloat();
}

void SynthBrowser::changeListenerCallback (juce::ChangeBroadcaster*)
{
    selectedSynthName = contents.selectedSynthName;
    sendChangeMessage();
}
