/*
 * Draws the preset header strip: step arrows, a combo picture carrying the current preset's name,
 * and browse, save and favourite toggles, all sized from the strip's width and height. It listens
 * to the store's preset-changed and favourites-changed values to refresh the name and the
 * favourite state. Button presses go to the store, and each one also broadcasts a change message.
 * The listeners are attached after the first refresh and detached in the destructor.
 */
#include "preset_handling/browser/KRPresetHeaderComp.h"

#include "preset_handling/browser/BrowserPictures.h"
#include "preset_handling/store/KRPresetHandler.h"

namespace
{
const juce::String headerFolder { "Images/HeaderComp/" };

// A toggle takes its default, hover and active pictures from the header folder by a shared stem.
std::unique_ptr<KRImageButton> makeToggle (const juce::String& stem)
{
    auto button = std::make_unique<KRImageButton> (juce::String());
    button->setClickingTogglesState (true);
    browserpictures::setPictures (*button, headerFolder + stem + "-default@2x.png", headerFolder + stem + "-hover@2x.png",
                                  headerFolder + stem + "-active@2x.png");
    return button;
}

// Step buttons have no pressed picture and never toggle, so each click is one step.
void setUpStepButton (juce::ImageButton& button, const juce::String& stem)
{
    browserpictures::setPictures (button, browserpictures::load (headerFolder + stem + "-default@2x.png"),
                                  browserpictures::load (headerFolder + stem + "-hover@2x.png"), {});
    button.setClickingTogglesState (false);
}
}

KRPresetHeaderComp::KRPresetHeaderComp (KRPresetHandler& presetStore)
    : browseButton (makeToggle ("btn-menu-presetsearch")),
      saveButton (makeToggle ("btn-menu-presetsaved")),
      favouriteButton (makeToggle ("btn-menu-presetfave")),
      caretIcon (std::make_unique<KRImageButton> (juce::String())),
      store (presetStore)
{
    nameLabel.setEditable (false, false);
    // The label, caret and combo picture ignore the mouse, so presses over them reach this
    // component's mouseDown.
    nameLabel.setInterceptsMouseClicks (false, false);
    nameLabel.setJustificationType (juce::Justification::centredLeft);

    browserpictures::setPictures (*caretIcon, browserpictures::load (headerFolder + "ico-caret-down@2x.png"), {}, {});
    caretIcon->setInterceptsMouseClicks (false, false);

    const auto combo = browserpictures::load (headerFolder + "preset-combobox@2x.png");
    browserpictures::setPictures (comboPicture, combo, combo, combo, false);
    comboPicture.setInterceptsMouseClicks (false, false);

    setUpStepButton (previousButton, "btn-menu-caretleft");
    setUpStepButton (nextButton, "btn-menu-caretright");

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &comboPicture, browseButton.get(), saveButton.get(), favouriteButton.get(), &nameLabel, caretIcon.get(),
             &previousButton, &nextButton })
        addAndMakeVisible (child);

    for (juce::Button* button : std::initializer_list<juce::Button*> {
             browseButton.get(), saveButton.get(), favouriteButton.get(), &previousButton, &nextButton })
        button->addListener (this);

    updateUI();

    store.presetChangedValue.addListener (this);
    store.favouritesChangedValue.addListener (this);
}

KRPresetHeaderComp::~KRPresetHeaderComp()
{
    store.presetChangedValue.removeListener (this);
    store.favouritesChangedValue.removeListener (this);
}

void KRPresetHeaderComp::updateUI()
{
    const auto name = store.getPresetName();
    const auto bank = store.getPresetBank();

    favouriteButton->setToggleState (store.isInFavouritesList (name, bank), juce::dontSendNotification);
    // A modified preset shows its name followed by " *".
    nameLabel.setText (store.presetModified ? name + " *" : name, juce::dontSendNotification);
}

void KRPresetHeaderComp::valueChanged (juce::Value&)
{
    updateUI();
    favouriteButton->setToggleState (store.isInFavouritesList (store.getPresetName(), store.getPresetBank()),
                                     juce::dontSendNotification);
}

void KRPresetHeaderComp::mouseDown (const juce::MouseEvent& event)
{
    const auto at = event.getMouseDownPosition();

    // Only a press in the combo picture's area of this component counts.
    if (event.eventComponent != this || ! comboPicture.getBounds().contains (at))
        return;

    store.select();
    updateUI();
}

void KRPresetHeaderComp::buttonClicked (juce::Button* button)
{
    // Every button press sends a change message before the store acts. The browse toggle sends a
    // second one after the browser is shown or hidden.
    sendChangeMessage();

    if (button == favouriteButton.get())
    {
        const auto name = store.getPresetName();
        const auto bank = store.getPresetBank();

        // The toggle has already flipped when the click arrives, so its new state decides whether
        // the current preset is added or removed.
        if (favouriteButton->getToggleState())
            store.AddToFavourites (name, bank);
        else
            store.RevomeFromFavourites (name, bank);
    }
    else if (button == browseButton.get())
    {
        store.showPresetBrowser (browseButton->getToggleState());
        sendChangeMessage();
    }
    else if (button == saveButton.get())
    {
        // Only a user preset whose file exists can be saved over; anything
        // else is saved as a new preset through the dialog, and the button
        // stays on until the dialog closes.
        if (store.currentPresetIsSavedUserPreset())
        {
            store.overwritePreset();
            // Overwriting opens no dialog, so the toggle goes straight back off without sending a
            // notification.
            saveButton->setToggleState (false, juce::dontSendNotification);
        }
        else
        {
            store.showSavePresetDailog();
        }
    }
    else if (button == &previousButton)
    {
        // Steps back one preset, then refreshes the name and the favourite state.
        store.stepThroughPresets (-1);
        updateUI();
    }
    else if (button == &nextButton)
    {
        store.stepThroughPresets (1);
        updateUI();
    }
}

void KRPresetHeaderComp::resized()
{
    // Buttons are squares the height of the strip and overlap their left neighbour by one or two
    // pixels. At width 1000 and height 40: previous 0–40, next 38–78, combo 77–467, name 94–419,
    // browse 465–505, caret 433 at y 15 (20 by 10), save 503–543, favourite 541–581.
    const int w = getWidth(), h = getHeight();
    const float wf = (float) w;

    previousButton.setBounds (0, 0, h, h);
    nextButton.setBounds (previousButton.getRight() - 2, 0, h, h);
    comboPicture.setBounds (nextButton.getRight() - 1, 0, (int) (0.39f * wf), h);
    nameLabel.setBounds ((int) (0.016f * wf + (float) nextButton.getRight()), 0, (int) (0.325f * wf), h);
    browseButton->setBounds (comboPicture.getRight() - 2, 0, h, h);
    caretIcon->setBounds ((int) ((float) browseButton->getX() - 0.032f * wf), (int) (((float) h - 0.01f * wf) * 0.5f),
                          (int) (0.02f * wf), (int) (0.01f * wf));
    saveButton->setBounds (browseButton->getRight() - 2, 0, h, h);
    favouriteButton->setBounds (saveButton->getRight() - 2, 0, h, h);

    // The name's font is 40% of the label's height.
    nameLabel.applyFontHeight (0.4f * (float) nameLabel.getHeight());
    nameLabel.setJustificationType (juce::Justification::centredLeft);
}
