#include "preset_handling/browser/PresetBrowser.h"

#include "preset_handling/browser/OptionStrings.h"
#include "preset_handling/browser/PresetFilter.h"
#include "preset_handling/browser/PresetTypes.h"
#include "preset_handling/store/KRPresetHandler.h"

// The browser page's search row: suggestions in the drop-down while the
// player types, the chosen options as chips, the filter count and the
// "Show Results" button.

namespace
{
/** What a drop-down pane offers: options and the family each came from. */
struct Suggestions
{
    /** Adds every option of `options` that contains `text` in any case. */
    void addFrom (const juce::StringArray& options, const juce::String& text, FilterFamily family)
    {
        for (const auto& option : options)
        {
            if (option.containsIgnoreCase (text))
            {
                texts.add (option);
                families.add (family);
            }
        }
    }

    /** Makes them the options of `pane`, which rebuilds its chips. */
    void offerIn (SearchOptionHolderComp& pane) const
    {
        pane.ownerOptions = optionstrings::join (texts);
        pane.ownerFamilies = families;
        pane.updateButtonsUI (true, {});
    }

    juce::StringArray texts;
    juce::Array<FilterFamily> families;
};
}

juce::Array<SearchOptionHolderComp*> PresetBrowser::ownPanes()
{
    juce::Array<SearchOptionHolderComp*> panes;

    for (auto* pane : typesList.types.typePanes)
        panes.add (pane);

    panes.add (&genrePane, &stylePane, &characteristicPane);
    return panes;
}

void PresetBrowser::textEditorTextChanged (juce::TextEditor& editor)
{
    const auto text = editor.getText();

    if (text.isEmpty())
    {
        searchDropDown.setVisible (false);
        return;
    }

    auto& menu = searchDropDown.menu;

    Suggestions types;
    types.addFrom (presettypes::keysInOrder (*store), text, FilterFamily::type);
    types.offerIn (menu.typePane());

    // Built-in options only: what the user added is not suggested. Each
    // keeps the family of its list, so "Funk" is offered as a genre and as
    // a style.
    Suggestions styles;
    styles.addFrom (optionstrings::split (store->defaultGenres), text, FilterFamily::genre);
    styles.addFrom (optionstrings::split (store->defaultCharacteristics), text, FilterFamily::characteristic);
    styles.addFrom (optionstrings::split (store->defaultStyles), text, FilterFamily::style);
    styles.offerIn (menu.stylePane());

    // A suggestion shows whether it is chosen now.
    for (auto* pane : { &menu.typePane(), &menu.stylePane() })
        for (auto* item : pane->items)
            item->setToggleState (chosenOptions.contains (item->option()), juce::dontSendNotification);

    searchDropDown.setBounds (searchBox.getX(), searchBox.getBottom(), juce::jmax (150, searchBox.getWidth()), getHeight());
    menu.setBounds (menu.getX(), menu.getY(), menu.getWidth(), menu.getRequiredHeight (menu.getWidth()));
    menu.resized();
    searchDropDown.setVisible (true);
    searchDropDown.toFront (false);
}

void PresetBrowser::textEditorFocusLost (juce::TextEditor&)
{
    // Decided in globalFocusChanged, once it is known where the focus went:
    // a click on a suggestion moves it into the drop-down, which must stay.
}

void PresetBrowser::globalFocusChanged (juce::Component* focused)
{
    if (focused == &searchBox || (focused != nullptr && searchDropDown.isParentOf (focused)))
        return;

    // The typed text stays; the drop-down shows nothing until typing again.
    searchDropDown.setBounds ({});
}

void PresetBrowser::mouseDown (const juce::MouseEvent& e)
{
    auto* pressed = e.eventComponent;

    if (pressed != &searchBox && ! searchBox.isParentOf (pressed) && ! searchDropDown.isParentOf (pressed))
        searchDropDown.setBounds ({});
}

void PresetBrowser::textEditorReturnKeyPressed (juce::TextEditor&)
{
    searchDropDown.setVisible (false);
    searchDropDown.setBounds ({});
    searchBox.setText ({}, false);
}

void PresetBrowser::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    textEditorReturnKeyPressed (editor);
}

//==============================================================================
void PresetBrowser::optionChipToggled (const FilterOption& option, bool isOn)
{
    auto& helperOptions = store->searchHelper->chosenOptions;

    if (isOn)
        chosenOptions.add (option);
    else
        chosenOptions.removeAllInstancesOf (option);

    updateSearchButtons();

    if (isOn)
        helperOptions.addIfNotAlreadyThere (option);
    else
        helperOptions.removeAllInstancesOf (option);

    updateShowResultsBtnText();
    updateButtonStateAfterSearchSelection (option, isOn);
}

void PresetBrowser::updateSearchButtons()
{
    chips.clear();
    chipContainer.removeAllChildren();

    for (const auto& option : chosenOptions)
    {
        auto* chip = chips.add (new SearchItem (option.text, familyName (option.family)));
        chip->family = option.family;
        chipContainer.addAndMakeVisible (chip);
        chip->addListener (this);
    }

    resized();
}

void PresetBrowser::updateButtonStateAfterSearchSelection (const FilterOption& option, bool isOn)
{
    for (auto* pane : ownPanes())
    {
        for (auto* item : pane->items)
        {
            if (item->option() == option)
            {
                item->setToggleState (isOn, juce::dontSendNotification);
                break;
            }
        }
    }
}

void PresetBrowser::findResults()
{
    presetfilter::run (*store, *store->searchHelper);
    // The rows the button lists, which are also the store's own records.
    const int rows = TableListBoxComp::rowsForSearchResults (*store).size();
    showResultsButton->setButtonText ("Show Results(" + juce::String (rows) + ")");
}

void PresetBrowser::updateShowResultsBtnText()
{
    findResults();
    showResultsButton->setVisible (true);
    countLabel->setVisible (false);
}

void PresetBrowser::removeChip (SearchItem* chip)
{
    const auto option = chip->option();

    updateButtonStateAfterSearchSelection (option, false);
    chosenOptions.removeAllInstancesOf (option);
    chipContainer.removeChildComponent (chip);
    chips.removeObject (chip);
    store->searchHelper->chosenOptions.removeAllInstancesOf (option);

    updateShowResultsBtnText();
    resized();
}

void PresetBrowser::clearChips()
{
    const bool hadChips = ! chips.isEmpty();

    for (auto* chip : chips)
        updateButtonStateAfterSearchSelection (chip->option(), false);

    chipContainer.removeAllChildren();
    chips.clear();
    chosenOptions.clear();

    // Emptied, not set to the word: the box then shows its hint, and what the
    // player types next is searched for as typed.
    searchBox.setText ({}, false);
    store->searchHelper->chosenOptions.clear();

    updateShowResultsBtnText();

    if (hadChips)
        resized();
}
