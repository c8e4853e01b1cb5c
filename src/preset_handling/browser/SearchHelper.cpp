#include "preset_handling/browser/SearchHelper.h"

SearchHelper::SearchHelper (KRPresetHandler* store)
    : presetHandler (store)
{
}
