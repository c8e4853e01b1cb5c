#pragma once

#include "preset_handling/browser/AlertDialog.h"
#include "rui_components/KRImageButton.h"
#include "rui_components/KRLabel.h"

class KRPresetHandler;
class PresetBrowser;

/** The browser's bank list: a grid of thumbnails, the factory bank first,
    then one per user bank. A click lists that bank's presets; a right click
    on a user bank other than the first ("User") offers "Delete", which after
    a confirmation deletes the bank's folder with every preset in it.

    Only a folder lying directly in the user presets folder, named by a bank
    name that passes the name rules, is ever deleted. The store must outlive
    the list. Message thread only. */
class BanksComp : public juce::Component,
                  public juce::Button::Listener
{
public:
    /** `owner` is the page a click lists a bank in; it must outlive the list. */
    BanksComp (KRPresetHandler* store, PresetBrowser& owner);
    ~BanksComp() override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** Rebuilds one thumbnail and label per bank name of the store. Does not
        lay the list out. */
    void userBankBtnUpdates();

    /** Rows of the grid for the store's banks at `width`, times the row pitch. */
    int getRequiredHeight (int width) const;

    /** Offers "Delete" for `bankName` in a menu at the mouse. */
    void deleteAndUpdateUserBanks (juce::String bankName);

    /** Asks "Are you sure you want to delete the bank?"; "Yes" deletes it
        (deleteBank). */
    void showDailog (juce::String bankName);

    /** Deletes the bank (KRPresetHandler::deleteUserBank: its folders
        directly in the user presets folder, and from the lists what is gone
        from disk; the current sound stays as it is); then refreshes the
        browser. True when the whole bank is gone; false when
        there is no such bank (nothing changes) or a part of it could not be
        deleted (the store has told the player). */
    bool deleteBank (const juce::String& bankName);

    KRPresetHandler* store = nullptr;
    PresetBrowser& ownerBrowser;
    std::unique_ptr<KRImageButton> factoryButton;
    std::unique_ptr<KRLabel> factoryLabel;
    std::vector<std::unique_ptr<KRImageButton>> bankButtons;
    std::vector<std::unique_ptr<KRLabel>> bankLabels;
    AlertDialog dialog;
    std::unique_ptr<AlertComponent> alert;

    static constexpr int thumbnailRadioGroup = 5555;

private:
    struct Grid
    {
        int margin, thumb, gap, labelHeight, pitch, rowPitch;
        explicit Grid (int width);
    };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BanksComp)
};

/** The bank list in a vertically scrolling holder. */
class BanksCompViewport : public juce::Component
{
public:
    BanksCompViewport (KRPresetHandler* store, PresetBrowser& owner);
    ~BanksCompViewport() override;

    void resized() override;

    juce::Viewport viewport;
    BanksComp banks;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BanksCompViewport)
};
