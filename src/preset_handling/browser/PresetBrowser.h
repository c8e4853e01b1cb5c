#pragma once

#include "preset_handling/browser/BanksComp.h"
#include "preset_handling/browser/LeftPanel.h"
#include "preset_handling/browser/LibraryAlerts.h"
#include "preset_handling/browser/PopupMenuComponent.h"
#include "preset_handling/browser/RightPanel.h"
#include "preset_handling/browser/TableListBoxComp.h"
#include "preset_handling/browser/TypesComp.h"

/** The preset browser page: the left column chooses a list, the centre shows
    the preset table or one of the type list, the option area (genres, styles,
    characteristics) and the bank list, with a search row above it (search
    box with its drop-down of suggestions, the chosen filter options as chips,
    "Show Results(N)" or the preset count); the right column shows one
    preset's details.

    A click on a row loads that preset (unless it is the one loaded); a
    double click loads it again and hides the page. While visible, the page
    follows the store: a new current preset or a favourite change selects the
    row and refreshes the details and lists.

    Every chosen option keeps the family of the pane it was chosen in (type,
    genre, style, characteristic, designer, bank) and is looked for in that
    field of a preset only; options combine with OR within a family and with
    AND between families (presetfilter::run). "Show Results(N)" counts the
    rows that the button then lists.

    The page is built once with the editor and hidden and shown, never
    rebuilt. The store must outlive it. Message thread only. */
class PresetBrowser : public juce::Component,
                      public juce::Button::Listener,
                      public juce::TextEditor::Listener,
                      public TableListBoxComp::Listener,
                      private juce::Value::Listener,
                      private juce::FocusChangeListener
{
public:
    /** `name` is not used. */
    PresetBrowser (const juce::String& name, KRPresetHandler& store);
    ~PresetBrowser() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void onCellClicked (int row, int columnId, const juce::String& name, const juce::String& bank) override;
    void cellDoubleClicked (int row, int columnId, const juce::String& name, const juce::String& bank) override;

    /** Selects the current preset's row (none when it is not listed) and
        shows its details, or that no preset is current; after a selection
        that could not be loaded, that preset and why (no row is selected:
        a selected row would load it again). */
    void updateUIAfterLoad();

    /** Back to the preset table, with the preset count. */
    void showListBox();

    /** Shows the centre view the Type, Style and Bank buttons choose. */
    void updateSearchOptionsUI();

    /** Rebuilds the chips of the search row from the chosen options. */
    void updateSearchButtons();

    /** Runs the filter and shows "Show Results(N)". */
    void updateShowResultsBtnText();

    /** Switches the chips of this option (its text, in a pane of its family)
        in the page's own panes (type list, option area) to `isOn`, without
        notification. */
    void updateButtonStateAfterSearchSelection (const FilterOption& option, bool isOn);

    /** What a pane does when the user switches one of its chips: the option
        joins or leaves the chosen options and the count is run again. */
    void optionChipToggled (const FilterOption& option, bool isOn);

    /** Sets the list mode, fills the table with that list and shows it. */
    void showList (TableListBoxComp::DataTypeToDisplay mode);

    /** List mode "My Banks": switches the Bank button on, which shows the
        bank list. */
    void showBankList();

    /** After presets or banks were added or removed: the search results are
        found again (a deleted preset drops out), and the centre is refreshed
        by list mode (the bank list again for 5, else the table refilled for
        the mode, or for the results while it lists them). */
    void refreshAfterLibraryChange();

    KRPresetHandler* store = nullptr;
    LeftPanel leftPanel;
    RightPanelViewport detailsColumn;
    juce::Label centreBackground;
    std::unique_ptr<KRLabel> searchFrame;
    juce::TextEditor searchBox;
    juce::ImageComponent searchIcon;
    std::unique_ptr<KRImageButton> typeButton, styleButton, bankButton;
    TypesCompViewport typesList;
    BanksCompViewport banksList;
    juce::Component optionHolder;
    SearchOptionHolderComp genrePane, stylePane, characteristicPane;
    juce::Viewport optionViewport;
    std::unique_ptr<TableListBoxComp> presetTable;
    juce::OwnedArray<SearchItem> chips;
    juce::Array<FilterOption> chosenOptions;
    std::unique_ptr<KRImageButton> clearButton;
    juce::Component chipContainer;
    juce::Viewport chipViewport;
    std::unique_ptr<KRTextButton> showResultsButton;
    std::unique_ptr<KRLabel> countLabel;
    PopupMenuComponentViewport searchDropDown;
    juce::Font searchFont;
    int listMode = 0;
    /** What the store could not do on disk, told in the browser's dialog
        while the page exists, also while it is hidden. */
    LibraryAlerts libraryAlerts { *store };

    /** Coming into view, the favourites list and the favourite column catch
        up with changes made while the page was hidden. */
    void visibilityChanged() override;

private:
    void valueChanged (juce::Value& value) override;

    /** The search drop-down shrinks to nothing once the keyboard focus is
        neither in the search box nor in the drop-down itself. */
    void globalFocusChanged (juce::Component* focusedComponent) override;

    /** A press on the page outside the search box and the drop-down shrinks
        the drop-down too: the page's buttons take no keys (KeysRule), so the
        box keeps them. Heard for every component of the page. */
    void mouseDown (const juce::MouseEvent& e) override;

    /** The panes whose chips mirror the chosen options: the type list's,
        then genres, styles and characteristics. */
    juce::Array<SearchOptionHolderComp*> ownPanes();
    /** Brings the table's rows up to the store's lists: the favourites
        list's, and any list that holds a preset the store no longer knows. */
    void refillRows();
    /** The count label reads the table's rows: "1 Preset", "2 Presets". */
    void showCount();
    /** Runs the filter and puts the count on the Show Results button. */
    void findResults();
    void removeChip (SearchItem* chip);
    void clearChips();
    void showDetails (const preset& p);
    /** A row names a preset the store no longer knows: nothing is loaded and
        the details column says that it is gone. */
    void presetIsGone (const juce::String& name, const juce::String& bank);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
