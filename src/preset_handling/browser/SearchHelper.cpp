/*
 * Collects search results one per name: the set of names seen turns away repeats, so both arrays
 * grow together, and clearResults empties all three.
 */
#include "preset_handling/browser/SearchHelper.h"

SearchHelper::SearchHelper (KRPresetHandler* store)
    : presetHandler (store)
{
}

void SearchHelper::checkAndAddToTheList (const preset& p)
{
    if (! namesFound.insert (p.name).second)
        return;

    searchResultNames.add (p.name);
    searchResults.add (p);
}

void SearchHelper::clearResults()
{
    searchResults.clear();
    searchResultNames.clear();
    namesFound.clear();
}
