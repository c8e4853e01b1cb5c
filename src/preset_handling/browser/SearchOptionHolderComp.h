#pragma once

#include "preset_handling/browser/OptionChips.h"
#include "rui_components/KRLabel.h"

class KRPresetHandler;
class PresetBrowser;

/** The families of options an option pane shows. */
enum class SearchStyleOption
{
    subtypes = 0,        ///< the subtypes the store's type map holds under the pane's title
    genres = 1,          ///< built-in genres, then the user's
    characteristics = 2, ///< built-in characteristics, then the user's
    styles = 3,          ///< built-in styles, then the user's
    ownerSupplied = 8    ///< the pane's own option string, set by its owner
};

/** An option pane: a title, optionally an icon on the left, and one toggle
    chip (`Item`) per option of its family, flowing in rows; optionally a "+"
    button that lets the user add an option of his own (genres,
    characteristics and styles), which a right click on its chip offers to
    delete again.

    Panes built with an owner browser (the browser's type list, option area
    and search drop-down) report every chip the user switches to the browser,
    which turns them into filter options of the chip's filter family. Chips are rebuilt wholesale by
    updateButtonsUI: never keep a chip pointer across it.

    The store must outlive the pane. Message thread only. */
class SearchOptionHolderComp : public juce::Component,
                               public juce::Button::Listener,
                               public juce::TextEditor::Listener
{
public:
    /** `owner` is the browser page the chips are filter options of (none for
        a pane outside the page); it must outlive the pane. */
    SearchOptionHolderComp (SearchStyleOption family, const juce::String& title, KRPresetHandler* store,
                            bool showAddButton, bool showIcon, PresetBrowser* owner = nullptr);
    ~SearchOptionHolderComp() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    /** Rebuilds the chips from the family's options and switches on those
        named in `selected` (when empty: those that were on, by text and
        filter family), and the chip of a just-added option; with `resize`
        lays the pane out. */
    void updateButtonsUI (bool resize, juce::StringArray selected);

    /** Makes `option` the pending option (the next rebuild switches its chip
        on) and, for genres, characteristics and styles, appends it to the
        store's user list of the family unless the family has it already in
        any letter case. Does not rebuild. False when the store refused to
        change the family's user list (it has told the player why): nothing
        was added and no option is pending. */
    bool addNewOptions (const juce::String& option);

    /** The texts of the chips that are on, in chip order, each followed by
        `separator`; empty when none is on. */
    juce::String getSelectedItemsText (const juce::String& separator) const;

    /** The height the pane needs at width `width`: 10 without chips (70 with
        an icon), else 55 plus 25 for every row break. */
    int getRequiredHeight (int width) const;

    /** The family's options, in order (duplicates kept). */
    juce::StringArray options() const;

    /** The filter family of option `index` of options(). */
    FilterFamily filterFamilyOf (int index) const;

    /** Removes the user-added `option` of this pane's family from the store's
        user list and rewrites the family's user option file at once; the
        chips are rebuilt and the pane resized to fit. */
    void removeUserOption (const juce::String& option);

    /** True when `option` is one the user added to this pane's family. */
    bool isUserOption (const juce::String& option) const;

    /** Takes the typed option, as Return does: addNewOptions with the trimmed
        text, the chips rebuilt with it on, the entry field hidden. False when
        the store refused it (nothing was added); true when it was taken, was
        there already, or nothing was typed. */
    bool commitEntry();

    KRPresetHandler* const store;
    const SearchStyleOption family;
    std::unique_ptr<KRLabel> titleLabel;
    juce::OwnedArray<Item> items;
    juce::String pendingOption;
    PresetBrowser* const ownerBrowser;
    Item addButton { "   + ", {} };
    const bool showsAddButton;
    juce::Font entryFont;
    juce::TextEditor entryField;
    /** Options of the owner-supplied family, separated by "|". */
    juce::String ownerOptions;
    /** The filter family of each of `ownerOptions`, in order; options beyond
        it take `filterFamily`. Set together with `ownerOptions`. */
    juce::Array<FilterFamily> ownerFamilies;
    /** The filter family of the pane's chips: the pane's own family, or for an
        owner-supplied pane what its owner sets. A chip switched on in the
        pane is a filter option of this family. */
    FilterFamily filterFamily;
    juce::ImageComponent icon;
    const bool showsIcon;

private:
    int iconOffset() const { return showsIcon ? 60 : 0; }
    void fitHeightAfter (int heightBefore);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchOptionHolderComp)
};

/** A pane with its add button in a vertically scrolling holder, as the save
    dialog uses them. The two flags are not used: the pane always has the add
    button and no icon. */
class SearchOptionHolderViewport : public juce::Component
{
public:
    SearchOptionHolderViewport (SearchStyleOption family, const juce::String& title, KRPresetHandler* store,
                                bool unusedAddButton, bool unusedIcon);
    ~SearchOptionHolderViewport() override;

    void resized() override;

    /** The pane's updateButtonsUI (true, selected); the flag is not used. */
    void updateButtonsUI (bool unusedResize, juce::StringArray selected);

    juce::Viewport viewport;
    SearchOptionHolderComp pane;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchOptionHolderViewport)
};
