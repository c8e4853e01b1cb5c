#pragma once

#include "preset_handling/browser/AlertDialog.h"
#include "preset_handling/browser/SearchOptionHolderComp.h"
#include "preset_handling/store/Preset.h"

/** The browser page's details column: one preset's name, designer,
    description and tags, with "Save As", "Load Preset" and, for user
    presets the store can delete (KRPresetHandler::checkUserPresetDeletion),
    "Delete Preset" (after a confirmation; it deletes the record's own file
    and nothing else). Message thread only. */
class RightPanel : public juce::Component,
                   public juce::Button::Listener
{
public:
    RightPanel (KRPresetHandler* store, PresetBrowser* browser);
    ~RightPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** Shows `p`, then lays the panel out. */
    void updateUI (const preset& p);

    /** Says that the preset `name` in `bank` is not in the library (a
        favourite whose file is gone, or whose bank the start could not
        read): its name, "Missing" and why, with nothing to load or delete;
        then lays the panel out. */
    void showMissing (const juce::String& name, const juce::String& bank);

    /** Shows the listed preset `p`, whose file could not be loaded: its
        name, "Could not be loaded" and `why`, with nothing to load and, for
        a user preset the store can delete, "Delete Preset" (the same
        question as for any user preset); then lays the panel out. */
    void showUnloadable (const preset& p, const juce::String& why);

    /** Shows that no preset is current (the sound is no listed preset's):
        no name, designer, description or tags, and only "Save As"; then lays
        the panel out. */
    void showNoPreset();

    /** The height the panel needs at `width` (0 below 1). */
    int getRequiredHeight (int width) const;

    /** Asks "Are you sure you want to delete the preset?"; "Yes" deletes it
        (deletePreset). */
    void showDialogAndDeletePreset (const preset& p);

    /** Has the store delete user preset `p` (KRPresetHandler::deleteUserPreset:
        the current sound stays, every failure is told to the player), then
        refreshes the browser in any case. Returns whether a file was
        deleted. */
    bool deletePreset (const preset& p);

    KRPresetHandler* store = nullptr;
    PresetBrowser* browser = nullptr;
    std::unique_ptr<KRLabel> nameLabel, designerLabel, descriptionLabel;
    std::unique_ptr<SearchOptionHolderComp> tagsPane;
    preset shownPreset;
    std::unique_ptr<KRTextButton> loadButton, deleteButton, saveAsButton;
    AlertDialog dialog;
    std::unique_ptr<AlertComponent> alert;

private:
    /** True when "Delete Preset" may be offered for `p`. */
    bool mayOfferDeletion (const preset& p) const;
    /** Height of the description at inner width `inner`: 20 per started line. */
    int descriptionHeight (int inner) const;
    int descriptionTextWidth() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightPanel)
};

/** The details column in a vertically scrolling holder. */
class RightPanelViewport : public juce::Component
{
public:
    RightPanelViewport (KRPresetHandler* store, PresetBrowser* browser);
    ~RightPanelViewport() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Gives the panel its required height for its width and lays it out. */
    void fitPanel();

    juce::Viewport viewport;
    RightPanel panel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightPanelViewport)
};
