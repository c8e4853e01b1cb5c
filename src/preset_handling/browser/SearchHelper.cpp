#include "preset_handling/browser/SearchHelper.h"

SearchHelper::SearchHelper (KRPresetHandler* store)
    : presetHandler (store)
{
}

void SearchHelper::checkAndAddToTheList (const preset& p)
{
    if (searchResultNames.contains (p.name))
        return;

    searchResultNames.add (p.name);
    searchResults.add (p);
}

void SearchHelper::clearResults()
{
    searchResults.clear();
    searchResultNames.clear();
}
