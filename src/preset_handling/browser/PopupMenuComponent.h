#pragma once

#include "preset_handling/browser/SearchOptionHolderComp.h"

/** The search drop-down of the browser page: four owner-supplied option
    panes stacked 10 pixels apart ("FILTER BY TYPE", "FILTER BY STYLE",
    "FILTER BY BANK", "FILTER BY DESIGNER"), which the page fills with
    suggestions as the player types. Message thread only. */
class PopupMenuComponent : public juce::Component
{
public:
    /** The panes report their chips to `owner` (none: to nothing), which
        must outlive the drop-down. */
    explicit PopupMenuComponent (KRPresetHandler* store, PresetBrowser* owner = nullptr);
    ~PopupMenuComponent() override;

    void resized() override;

    /** The sum over the panes of their required height at `width` plus 10;
        a pane needing less than 1 pixel adds nothing. */
    int getRequiredHeight (int width) const;

    juce::OwnedArray<SearchOptionHolderComp> filterPanes;
    KRPresetHandler* store = nullptr;

    SearchOptionHolderComp& typePane() const { return *filterPanes[0]; }
    SearchOptionHolderComp& stylePane() const { return *filterPanes[1]; }

private:
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuComponent)
};

/** The drop-down's scrolling holder: a dark background and a viewport that
    shows the whole stack of panes. */
class PopupMenuComponentViewport : public juce::Component
{
public:
    PopupMenuComponentViewport (KRPresetHandler* store, PresetBrowser& owner);
    ~PopupMenuComponentViewport() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Viewport viewport;
    PopupMenuComponent menu;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuComponentViewport)
};
