/*
 * Shows one preset's details: name, designer, description, tags and the Save As, Load and Delete
 * buttons. updateUI, showMissing, showUnloadable and showNoPreset each set shownPreset, and the
 * buttons act on that copy. Load goes back to the browser as a double click. Delete first asks in
 * a dialog, then deletes through the store and refreshes the browser. RightPanelViewport wraps the
 * panel in a viewport with a vertical scroll bar and sizes its height to getRequiredHeight.
 */
#include "preset_handling/browser/RightPanel.h"

#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/store/KRPresetHandler.h"
#include "rui_components/Palette.h"

namespace
{
std::unique_ptr<KRTextButton> makeButton (const juce::String& text)
{
    auto button = std::make_unique<KRTextButton> (text, juce::String());
    button->backgroundColours = { palette::buttonOff, palette::accentButton };
    button->outlineColours = { palette::clear, palette::clear };
    button->textColours = { palette::white, palette::black };
    button->font.setHeight (14.0f);
    // Always on and never toggled: the buttons always show orange.
    button->setToggleState (true, juce::dontSendNotification);
    button->setClickingTogglesState (false);
    return button;
}
}

RightPanel::RightPanel (KRPresetHandler* presetStore, PresetBrowser* owner)
    : store (presetStore),
      browser (owner),
      nameLabel (std::make_unique<KRLabel> ("Default", juce::String())),
      designerLabel (std::make_unique<KRLabel> (juce::String(), juce::String())),
      descriptionLabel (std::make_unique<KRLabel> (juce::String(), juce::String())),
      tagsPane (std::make_unique<SearchOptionHolderComp> (SearchStyleOption::ownerSupplied, juce::String(), store, false, false)),
      loadButton (makeButton ("Load Preset")),
      deleteButton (makeButton ("Delete Preset")),
      saveAsButton (makeButton ("Save As")),
      alert (std::make_unique<AlertComponent> (AlertComponent::yesAndCancel, "Delete Preset...", "Are you sure you want to delete the preset?"))
{
    nameLabel->applyFontHeight (14.0f);
    nameLabel->setColour (juce::Label::textColourId, palette::accent);

    for (juce::Component* child : { (juce::Component*) nameLabel.get(), (juce::Component*) designerLabel.get(),
                                    (juce::Component*) descriptionLabel.get(), (juce::Component*) tagsPane.get(),
                                    (juce::Component*) loadButton.get(), (juce::Component*) deleteButton.get(),
                                    (juce::Component*) saveAsButton.get() })
        addAndMakeVisible (child);

    for (auto* button : { loadButton.get(), deleteButton.get(), saveAsButton.get() })
        button->addListener (this);
}

RightPanel::~RightPanel() = default;

void RightPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette::browserPanel);
}

void RightPanel::updateUI (const preset& p)
{
    // A copy of the preset, so the buttons act on what is shown even after the table's rows
    // change.
    shownPreset = p;
    nameLabel->setText (p.name, juce::dontSendNotification);
    designerLabel->setText ("Created by " + p.designer, juce::dontSendNotification);
    descriptionLabel->setText (p.description, juce::dontSendNotification);

    // The four fields are joined into one option list. An empty field leaves two separators side
    // by side, for example "Bass||Rock|Warm".
    tagsPane->ownerOptions = p.types + "|" + p.genres + "|" + p.styles + "|" + p.characteristics;
    tagsPane->updateButtonsUI (true, {});

    // By the bank, not the category text a file may carry: a factory preset
    // (no bank) never offers deletion, a user preset does where the store
    // can delete it.
    deleteButton->setVisible (mayOfferDeletion (p));
    loadButton->setVisible (true);
    resized();
}

void RightPanel::showMissing (const juce::String& name, const juce::String& bank)
{
    // Only the name and bank are kept: enough for the heading and for the bank's reason below.
    shownPreset = {};
    shownPreset.name = name;
    shownPreset.bank = bank;
    nameLabel->setText (name, juce::dontSendNotification);
    designerLabel->setText ("Missing", juce::dontSendNotification);

    // Its bank could not be read at the start: not gone, only out of sight.
    if (const auto why = store->whyBankNotRead (bank); why.isNotEmpty())
        descriptionLabel->setText ("Its bank \"" + bank + "\" could not be read: " + why + ". It is listed again at a start at which the bank can be read.",
                                   juce::dontSendNotification);
    else
        descriptionLabel->setText ("This preset is gone: its file is no longer in the library. Its heart takes it out of Liked.",
                                   juce::dontSendNotification);

    tagsPane->ownerOptions.clear();
    tagsPane->updateButtonsUI (true, {});
    loadButton->setVisible (false);
    deleteButton->setVisible (false);
    resized();
}

void RightPanel::showUnloadable (const preset& p, const juce::String& why)
{
    shownPreset = p;
    nameLabel->setText (p.name, juce::dontSendNotification);
    designerLabel->setText ("Could not be loaded", juce::dontSendNotification);
    descriptionLabel->setText (why, juce::dontSendNotification);

    // What the scan read of a damaged file is no description of it.
    tagsPane->ownerOptions.clear();
    tagsPane->updateButtonsUI (true, {});
    loadButton->setVisible (false);
    // Otherwise only a file manager could remove it.
    deleteButton->setVisible (mayOfferDeletion (p));
    resized();
}

void RightPanel::showNoPreset()
{
    // Cleared so that Load and Delete, which are hidden here, carry no stale preset.
    shownPreset = {};

    for (auto* label : { nameLabel.get(), designerLabel.get(), descriptionLabel.get() })
        label->setText ({}, juce::dontSendNotification);

    tagsPane->ownerOptions.clear();
    tagsPane->updateButtonsUI (true, {});
    loadButton->setVisible (false);
    deleteButton->setVisible (false);
    resized();
}

bool RightPanel::mayOfferDeletion (const preset& p) const
{
    // Only what the store can delete: never a factory preset, nor a folder
    // in a preset file's place, nor a file among the factory presets.
    return p.bank.isNotEmpty() && store->checkUserPresetDeletion (p).wasOk();
}

// The width of the whole description set on one line, rounded up to whole pixels.
int RightPanel::descriptionTextWidth() const
{
    return (int) std::ceil (descriptionLabel->getFont().getStringWidthFloat (descriptionLabel->getText()));
}

int RightPanel::descriptionHeight (int inner) const
{
    const int t = descriptionTextWidth();

    if (inner >= t)
        return 20;

    // Each wrapped line takes 20 pixels. With text 450 wide and inner 200, ceil(2.25) gives 3
    // lines, so the height is 60.
    return (int) (std::ceil ((double) t / (double) inner) * 20.0);
}

int RightPanel::getRequiredHeight (int width) const
{
    // A panel that has not been laid out asks for no height.
    if (width < 1)
        return 0;

    const int inner = width - 20;
    const int t = descriptionTextWidth();
    const int tags = tagsPane->getRequiredHeight (inner);
    // A single line gives 100 (20 for the text plus 80). For wider text, 450 in an inner width of
    // 200 gives 60 + 80 = 140.
    const int description = inner >= t ? 100 : (int) (std::ceil ((double) t / (double) inner) * 20.0) + 80;

    // The 32 is the extra row that Delete drops to when the width is under 225, matching resized;
    // 42 covers the button row below the tags.
    return tags + description + (width < 225 ? 32 : 0) + 42;
}

void RightPanel::resized()
{
    const int w = getWidth();

    if (w <= 0)
        return;

    const int inner = w - 20;

    nameLabel->setBounds (10, 10, inner, 20);
    designerLabel->setBounds (10, nameLabel->getBottom() + 10, inner, 20);
    descriptionLabel->setBounds (10, designerLabel->getBottom() + 10, inner, descriptionHeight (inner));
    // The tags start 10 pixels above the description's bottom, so the two overlap by 10.
    tagsPane->setBounds (10, descriptionLabel->getBottom() - 10, inner, tagsPane->getRequiredHeight (inner));

    const int buttonsY = tagsPane->getBottom() + 10;
    saveAsButton->setBounds (10, buttonsY, 50, 22);
    loadButton->setBounds (saveAsButton->getRight() + 10, buttonsY, 65, 22);

    // Beside the last button shown: a preset that cannot be loaded has no
    // "Load Preset", and a gap would look like a button missing.
    const auto* beside = loadButton->isVisible() ? loadButton.get() : saveAsButton.get();

    // When the panel is narrow, Delete goes on its own row: 42 below the tags, under the 22-pixel
    // button row and its gaps.
    if (w >= 225)
        deleteButton->setBounds (beside->getRight() + 10, buttonsY, 70, 22);
    else
        deleteButton->setBounds (10, tagsPane->getBottom() + 42, 70, 22);
}

void RightPanel::buttonClicked (juce::Button* button)
{
    if (button == saveAsButton.get())
        store->showSavePresetDailog();
    else if (button == loadButton.get() && browser != nullptr)
        browser->cellDoubleClicked (-1, -1, shownPreset.name, shownPreset.bank);
    else if (button == deleteButton.get())
        showDialogAndDeletePreset (shownPreset);
}

void RightPanel::showDialogAndDeletePreset (const preset& p)
{
    alert->showButtonsFor (AlertComponent::yesAndCancel);
    alert->messageLabel->setText ("Are you sure you want to delete the preset?", juce::dontSendNotification);
    // If the panel is destroyed while the dialog is open, the callback does nothing.
    juce::Component::SafePointer<RightPanel> self (this);

    // The preset is captured by value, so a selection made while the dialog is open does not
    // change which preset is deleted.
    dialog.show ("Delete Preset", *alert, [self, p] (int result) {
        // Both the dialog's result and the alert's own recorded choice must be 1 before deletion.
        if (self != nullptr && result == 1 && self->alert->recordedChoice == 1)
            self->deletePreset (p);
    });
}

bool RightPanel::deletePreset (const preset& p)
{
    // The store deletes the record's own file, keeps the current sound and
    // tells the player when the file could not be removed.
    const bool deleted = store->deleteUserPreset (p).wasOk();

    if (browser != nullptr)
    {
        // The lists are refreshed first, so updateUIAfterLoad looks for the current preset's row
        // in the refilled table. This runs even when the deletion failed.
        browser->refreshAfterLibraryChange();
        browser->updateUIAfterLoad();
    }

    return deleted;
}

//==============================================================================
RightPanelViewport::RightPanelViewport (KRPresetHandler* store, PresetBrowser* browser)
    : panel (store, browser)
{
    // Vertical scrolling only; the panel always takes the visible width.
    viewport.setScrollBarsShown (true, false, false, false);
    // False: the viewport does not own the panel, which is a member of this object.
    viewport.setViewedComponent (&panel, false);
    addAndMakeVisible (viewport);
}

RightPanelViewport::~RightPanelViewport() = default;

void RightPanelViewport::paint (juce::Graphics& g)
{
    g.fillAll (palette::browserPanel);
}

void RightPanelViewport::resized()
{
    viewport.setBounds (getLocalBounds());
    // The width comes first, with the height zeroed, so that fitPanel can compute the height for
    // that width.
    panel.setBounds (panel.getX(), panel.getY(), viewport.getMaximumVisibleWidth(), 0);
    fitPanel();
}

void RightPanelViewport::fitPanel()
{
    panel.setBounds (panel.getX(), panel.getY(), panel.getWidth(), panel.getRequiredHeight (panel.getWidth()));
    // setBounds calls resized only when the size changes. After new content of the same height,
    // this call still lays the panel out again.
    panel.resized();
}
