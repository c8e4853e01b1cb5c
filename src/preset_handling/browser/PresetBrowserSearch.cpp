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
/** Every option of `options` containing `text` in any case, each followed by "|". */
juce::String suggestionsFrom (const juce::StringArray& options, const juce::String& text)
{
    juce::StringArray found;

    for (const auto& option : options)
        if (option.containsIgnoreCase (text))
            found.add (option);

    return optionstrings::join (found);
}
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

    menu.typePane().ownerOptions = suggestionsFrom (presettypes::keysInOrder (*store), text);
    menu.typePane().updateButtonsUI (true, {});

    // Built-in options only: what the user added is not suggested.
    const auto builtInStyles = optionstrings::split (store->defaultGenres + "|" + store->defaultCharacteristics
                                                     + "|" + store->defaultStyles);
    menu.stylePane().ownerOptions = suggestionsFrom (builtInStyles, text);
    menu.stylePane().updateButtonsUI (true, {});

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
void PresetBrowser::optionChipToggled (const juce::String& option, bool isOn)
{
    auto& helperOptions = store->searchHelper->chosenOptions;

    if (isOn)
        chosenOptions.add (option);
    else
        chosenOptions.removeString (option);

    updateSearchButtons();

    if (isOn)
        helperOptions.addIfNotAlreadyThere (option);
    else
        helperOptions.removeString (option);

    updateShowResultsBtnText();
    updateButtonStateAfterSearchSelection (option, isOn);
}

void PresetBrowser::updateSearchButtons()
{
    chips.clear();
    chipContainer.removeAllChildren();

    for (const auto& option : chosenOptions)
    {
        auto* chip = chips.add (new SearchItem (option, {}));
        chipContainer.addAndMakeVisible (chip);
        chip->addListener (this);
    }

    resized();
}

void PresetBrowser::updateButtonStateAfterSearchSelection (const juce::String& option, bool isOn)
{
    for (auto* pane : ownPanes())
    {
        for (auto* item : pane->items)
        {
            if (item->getButtonText() == option)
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
    showResultsButton->setButtonText ("Show Results(" + juce::String (store->searchHelper->searchResults.size()) + ")");
}

void PresetBrowser::updateShowResultsBtnText()
{
    findResults();
    showResultsButton->setVisible (true);
    countLabel->setVisible (false);
}

void PresetBrowser::removeChip (SearchItem* chip)
{
    const auto option = chip->getButtonText();

    updateButtonStateAfterSearchSelection (option, false);
    chosenOptions.removeString (option);
    chipContainer.removeChildComponent (chip);
    chips.removeObject (chip);
    store->searchHelper->chosenOptions.removeString (option);

    updateShowResultsBtnText();
    resized();
}

void PresetBrowser::clearChips()
{
    const bool hadChips = ! chips.isEmpty();

    for (auto* chip : chips)
        updateButtonStateAfterSearchSelection (chip->getButtonText(), false);

    chipContainer.removeAllChildren();
    chips.clear();
    chosenOptions.clear();

    searchBox.setText ("Search", false);
    store->searchHelper->chosenOptions.clear();

    updateShowResultsBtnText();

    if (hadChips)
        resized();
}
