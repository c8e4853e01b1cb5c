#include "preset_handling/store/KRPresetHandler.h"

#include "preset_handling/store/PresetFolders.h"
#include "preset_handling/store/PresetNameRules.h"

// User bank folders. A bank the library lists is found again by listing the
// presets folder, never by a path built from its name: a name read from disk
// may hold anything a file name can ("~Old" would name a folder in the home
// folder if it were taken as a path).

juce::Result KRPresetHandler::getBankFolder (const juce::String& bank, juce::File& folder)
{
    const auto presetsFolder = getPresetsFolder();
    const auto wanted = presetnames::normalise (bank);

    if (wanted.isNotEmpty())
    {
        if (const auto existing = presetfolders::findBankFolders (presetsFolder, wanted); ! existing.isEmpty())
        {
            folder = existing.getFirst();
            return juce::Result::ok();
        }
    }

    return presetnames::childInside (presetsFolder, wanted, "bank name", folder);
}
