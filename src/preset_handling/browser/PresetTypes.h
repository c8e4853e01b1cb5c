#pragma once

#include <juce_core/juce_core.h>

class KRPresetHandler;

/** The order in which the browser shows the preset types. */
namespace presettypes
{
/** The keys of the store's type map: first those of the built-in type list,
    in its order, then any others in the map's own order. The type list and
    the save dialog's type picker both use it, so they stay alike. */
juce::StringArray keysInOrder (const KRPresetHandler& store);
}
