#pragma once

#include "preset_handling/browser/SearchOptionHolderComp.h"

/** The browser's type list: one option pane per preset type (its subtypes as
    chips, its icon on the left), three to a row. Its chips are filter
    options of the browser page. Message thread only. */
class TypesComp : public juce::Component
{
public:
    /** Every pane reports its chips to `owner`, which must outlive the list. */
    TypesComp (KRPresetHandler* store, PresetBrowser& owner);
    ~TypesComp() override;

    void resized() override;

    /** Rows of three panes at width/3 each, 20 pixels apart, each row as high
        as its tallest pane; 0 without panes. */
    int getRequiredHeight (int width) const;

    KRPresetHandler* store = nullptr;
    juce::OwnedArray<SearchOptionHolderComp> typePanes;

private:
    /** Lays the panes out at width `width`; returns the height used. */
    int layOut (int width, bool place) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypesComp)
};

/** The type list in a vertically scrolling holder. */
class TypesCompViewport : public juce::Component
{
public:
    TypesCompViewport (KRPresetHandler* store, PresetBrowser& owner);
    ~TypesCompViewport() override;

    void resized() override;

    juce::Viewport viewport;
    TypesComp types;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypesCompViewport)
};
