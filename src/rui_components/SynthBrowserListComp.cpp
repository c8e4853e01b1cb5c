/*
 * Builds one list row. showEntry fills the name label and the button's three pictures from the
 * model's entry for a row, and resized puts the picture above the name. setSelection sets the
 * toggle state and the name colour; when selecting, it also stores the name less its first 10
 * characters and sends a change message to the owning model, registered as listener in the
 * constructor. The destructor unregisters from the model and removes this row from it, unless the
 * model has already cut the link.
 */
#include "rui_components/SynthBrowserListComp.h"

#include "rui_components/SkinPictures.h"
#include "rui_components/SynthBrowserContents.h"

namespace
{
juce::Image pictureNamed (const juce::XmlElement* entry, const char* attribute)
{
    // A row with no entry gets null pictures.
    if (entry == nullptr)
        return {};

    // Decoded when drawn: the option list is closed at the start.
    return SkinPictures::loadFileWhenShown (SkinPictures::resolve (entry->getStringAttribute (attribute)));
}
}

SynthBrowserListComp::SynthBrowserListComp (int row, SynthBrowserContents* model)
    : rowNumber (row), owner (model)
{
    addAndMakeVisible (nameLabel);
    nameLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (pictureButton);
    pictureButton.setToggleable (true);
    showEntry (row);

    // Clicks go through to the list, which selects the row.
    setInterceptsMouseClicks (false, false);
    addChangeListener (owner);
}

SynthBrowserListComp::~SynthBrowserListComp()
{
    if (owner != nullptr)
    {
        removeChangeListener (owner);
        owner->forgetRow (this);
    }
}

void SynthBrowserListComp::showEntry (int row)
{
    rowNumber = row;
    const auto* entry = owner->entry (row);
    const juce::Colour noOverlay (0x00000000);

    nameLabel.setText (entry != nullptr ? entry->getStringAttribute ("Name") : juce::String(), juce::dontSendNotification);
    // The pictures rescale with the button and keep their proportions; the hover picture is drawn
    // at 0.8 opacity, the others fully opaque.
    pictureButton.setImages (false, true, true,
                             pictureNamed (entry, "normalImage"), 1.0f, noOverlay,
                             pictureNamed (entry, "hoverImage"), 0.8f, noOverlay,
                             pictureNamed (entry, "activeImage"), 1.0f, noOverlay,
                             0.0f);
}

void SynthBrowserListComp::resized()
{
    const auto w = getWidth();
    const auto pictureX = (int) (0.1 * w);
    // At 300 x 200, the picture is at x 30, y 10, 240 x 160, and the name is at x 60, y 180, 180
    // wide and 20 high.
    pictureButton.setBounds (pictureX, 10, (int) (0.8 * w), getHeight() - 40);
    nameLabel.setBounds (pictureX + 30, pictureButton.getBottom() + 10, w - 2 * pictureX - 60, 20);
}

void SynthBrowserListComp::setSelection (bool selected)
{
    isSelected = selected;
    pictureButton.setToggleState (selected, juce::dontSendNotification);

    if (selected)
    {
        nameLabel.setColour (juce::Label::textColourId, juce::Colour (selectedTextColour));
        // A name such as "ABCDEFGHIJSynth" gives "Synth"; a name of 10 characters or fewer gives
        // an empty name.
        synthName = nameLabel.getText().substring (10); // drop the maker prefix
        sendChangeMessage();
    }
    else
    {
        nameLabel.setColour (juce::Label::textColourId, juce::Colour (normalTextColour));
    }

    repaint();
}
