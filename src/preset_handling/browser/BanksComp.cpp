/*
 * Lays out the factory thumbnail and one thumbnail per user bank in a grid that wraps and scales
 * with the width. A left click lists a bank in the owning browser, and a right click leads to a
 * popup menu, then a confirmation dialog, then the deletion. userBankBtnUpdates rebuilds the
 * thumbnails from the store's bank names, and resized must follow it to place them.
 * getRequiredHeight repeats resized's wrapping rule so the viewport holder can size the list. All
 * thumbnails share one radio group, so only the one pressed stays on.
 */
#include "preset_handling/browser/BanksComp.h"

#include "preset_handling/browser/BrowserPictures.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/store/KRPresetHandler.h"

namespace
{
using browserpictures::folder;

// Each thumbnail toggles on click and joins the shared radio group, so pressing one switches the
// previous one off.
void setUpThumbnail (juce::Component& owner, juce::Button::Listener& listener, KRImageButton& button,
                     const juce::Image& normal, const juce::Image& hover)
{
    owner.addAndMakeVisible (button);
    button.addListener (&listener);
    browserpictures::setPictures (button, normal, hover, hover);
    button.setClickingTogglesState (true);
    button.setRadioGroupId (BanksComp::thumbnailRadioGroup);
}

void setUpLabel (juce::Component& owner, KRLabel& label)
{
    owner.addAndMakeVisible (label);
    label.setJustificationType (juce::Justification::centred);
}
}

// Every size is a truncated fraction of the width: a width of 1000 gives margin 20, thumb 90, gap
// 5, label height 27, pitch 110 and row pitch 142.
BanksComp::Grid::Grid (int width)
    : margin ((int) (0.02f * (float) width)),
      thumb ((int) (0.09f * (float) width)),
      gap ((int) (0.005f * (float) width)),
      labelHeight ((int) (0.027f * (float) width)),
      pitch (margin + thumb),
      rowPitch (pitch + gap + labelHeight)
{
}

BanksComp::BanksComp (KRPresetHandler* presetStore, PresetBrowser& owner)
    : store (presetStore),
      ownerBrowser (owner),
      factoryButton (std::make_unique<KRImageButton> ("Factory Bank")),
      factoryLabel (std::make_unique<KRLabel> ("Factory Bank", "Factory Bank"))
{
    setUpThumbnail (*this, *this, *factoryButton, browserpictures::load (folder + "preset-bank-thumb-halvorn-default.png"),
                    browserpictures::load (folder + "preset-bank-thumb-halvorn-hover.png"));
    setUpLabel (*this, *factoryLabel);

    userBankBtnUpdates();

    alert = std::make_unique<AlertComponent> (AlertComponent::yesAndCancel, "Delete Bank...", "Are you sure you want to delete the bank?");
}

BanksComp::~BanksComp() = default;

// Takes the old thumbnails and labels off the component before freeing them, then builds one fresh
// pair per store bank name, all sharing the two mybank pictures loaded once.
void BanksComp::userBankBtnUpdates()
{
    for (auto& button : bankButtons)
        removeChildComponent (button.get());

    for (auto& label : bankLabels)
        removeChildComponent (label.get());

    bankButtons.clear();
    bankLabels.clear();

    const auto names = store->bankNames;
    const auto normal = browserpictures::load (folder + "preset-bank-thumb-mybank-default.png");
    const auto hover = browserpictures::load (folder + "preset-bank-thumb-mybank-hover.png");

    for (int i = 0; i < names.size(); ++i)
    {
        auto& button = *bankButtons.emplace_back (std::make_unique<KRImageButton> (names[i]));
        auto& label = *bankLabels.emplace_back (std::make_unique<KRLabel> (names[i], names[i]));

        setUpThumbnail (*this, *this, button, normal, hover);
        setUpLabel (*this, label);

        // Acting on the press lets a right click be told from a left one
        // (see buttonClicked); the first bank acts on release, so a right
        // click on it is an ordinary click: "User" is never offered for deletion.
        if (i > 0)
            button.setTriggeredOnMouseDown (true);
    }
}

// Counts rows with the same wrapping as resized. The factory thumbnail and the first bank use two
// pitches of row one, and each later bank uses one pitch, opening a new row when less than a pitch
// is left. At width 1000 (pitch 110), 780 is left after the first two, and banks 1 to 7 bring it
// down to 10. Bank 8 then opens row two, so nine banks need 284 pixels. With no banks there is
// still one row.
int BanksComp::getRequiredHeight (int width) const
{
    const Grid grid (width);
    int rows = 1;
    int remaining = width - 2 * grid.pitch;

    for (int i = 1; i < store->bankNames.size(); ++i)
    {
        if (remaining < grid.pitch)
        {
            ++rows;
            remaining = width;
        }

        remaining -= grid.pitch;
    }

    return grid.rowPitch * rows;
}

void BanksComp::resized()
{
    const int width = getWidth();
    const Grid grid (width);
    // Labels use a font 15% of the thumbnail's height.
    const float fontHeight = 0.15f * (float) grid.thumb;

    factoryButton->setBounds (grid.margin, grid.margin, grid.thumb, grid.thumb);
    factoryLabel->setBounds (grid.margin, grid.margin + grid.thumb + grid.gap, grid.thumb, grid.labelHeight);
    factoryLabel->applyFontHeight (fontHeight);

    // Only the thumbnails that were built are placed: a bank added since the
    // last rebuild has none yet.
    int x = 2 * grid.margin + grid.thumb, y = grid.margin, remaining = width - 2 * grid.pitch;

    for (size_t i = 0; i < bankButtons.size(); ++i)
    {
        // The first bank is already counted in the starting `remaining`, so only later banks can
        // wrap or use up width. A wrapped row starts again at the left margin.
        if (i > 0)
        {
            if (remaining < grid.pitch)
            {
                x = grid.margin;
                y += grid.rowPitch;
                remaining = width;
            }
        }

        bankButtons[i]->setBounds (x, y, grid.thumb, grid.thumb);
        bankLabels[i]->setBounds (x, y + grid.thumb + grid.gap, grid.thumb, grid.labelHeight);
        bankLabels[i]->applyFontHeight (fontHeight);

        x += grid.pitch;

        if (i > 0)
            remaining -= grid.pitch;
    }
}

void BanksComp::buttonClicked (juce::Button* button)
{
    // The framework also "clicks" the thumbnail it switches off when another
    // comes on: that one must not list its bank over the one pressed.
    if (! button->getToggleState())
        return;

    if (button == factoryButton.get())
    {
        ownerBrowser.showList (TableListBoxComp::factoryPresets);
        return;
    }

    // The right button is still held only for thumbnails that trigger on mouse down, so only those
    // reach the delete menu.
    if (juce::ModifierKeys::getCurrentModifiers().isRightButtonDown())
    {
        deleteAndUpdateUserBanks (button->getName());
        return;
    }

    // The thumbnail's component name is the bank name it was built from.
    store->selectedBank = button->getName();
    ownerBrowser.showList (TableListBoxComp::selectedBank);
}

void BanksComp::deleteAndUpdateUserBanks (juce::String bankName)
{
    juce::PopupMenu menu;
    menu.addItem (1, "Delete");
    juce::Component::SafePointer<BanksComp> self (this);

    // The menu and dialog answer later, so they hold a SafePointer and do nothing if the list has
    // been deleted by then.
    menu.showMenuAsync (juce::PopupMenu::Options(), [self, bankName] (int result) {
        if (result == 1 && self != nullptr)
            self->showDailog (bankName);
    });
}

void BanksComp::showDailog (juce::String bankName)
{
    // One alert serves every deletion, so its buttons and message are set again before each
    // showing.
    alert->showButtonsFor (AlertComponent::yesAndCancel);
    alert->messageLabel->setText ("Are you sure you want to delete the bank?", juce::dontSendNotification);
    juce::Component::SafePointer<BanksComp> self (this);

    dialog.show ("Delete Bank", *alert, [self, bankName] (int result) {
        // Deletes only when the window ended with 1 and the alert also recorded choice 1. Escape
        // or the close button end with 0.
        if (self != nullptr && result == 1 && self->alert->recordedChoice == 1)
            self->deleteBank (bankName);
    });
}

bool BanksComp::deleteBank (const juce::String& bankName)
{
    const bool listed = store->bankNames.contains (bankName);

    // The store deletes the bank's folders and keeps its lists as the disk
    // then has them, and the current sound as it is; a failure is reported
    // to the player there.
    const auto deleted = store->deleteUserBank (bankName);

    // A bank that is not listed leaves the thumbnails and the browser untouched, and only the
    // store's result is returned.
    if (! listed)
        return deleted.wasOk();

    // The rebuild and refresh also run after a partial failure, so the grid follows whatever bank
    // names the store keeps.
    userBankBtnUpdates();
    resized();

    ownerBrowser.refreshAfterLibraryChange();
    // The details column may have shown a preset of the bank.
    ownerBrowser.updateUIAfterLoad();

    return deleted.wasOk();
}

//==============================================================================
BanksCompViewport::BanksCompViewport (KRPresetHandler* store, PresetBrowser& owner)
    : banks (store, owner)
{
    addAndMakeVisible (banks);
    addAndMakeVisible (viewport);
    // The viewport shows the member list without owning it; the holder's own destruction frees it.
    viewport.setViewedComponent (&banks, false);
}

BanksCompViewport::~BanksCompViewport() = default;

void BanksCompViewport::resized()
{
    viewport.setBounds (getLocalBounds());
    // The list takes the visible width less 10 and the height its grid needs at that width, so its
    // row count sets how far the holder scrolls.
    const int width = viewport.getMaximumVisibleWidth() - 10;
    banks.setBounds (banks.getX(), banks.getY(), width, banks.getRequiredHeight (width));
}
