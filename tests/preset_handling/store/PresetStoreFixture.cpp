/*
 * Test doubles for the preset store: RecordingStore fills its factory, user and bank lists in
 * memory as a scan would, and records every file it is asked to load. StoreFolders empties the
 * scratch folders before each test and sets the folder locator's company and product folders to
 * the names the path helpers use. It then writes preset or plain text files, making their parent
 * folders first.
 */
#include "PresetStoreFixture.h"

#include "platform/LinuxFolders.h"
#include "folders/PluginUtilis.h"
#include "support/ScratchFolders.h"

namespace storetest
{
void RecordingStore::addFactory (const juce::String& name, const juce::String& file)
{
    preset p;
    p.name = name;
    // An empty file argument falls back to a path under /factory built from the name and the
    // preset extension.
    p.filePath = file.isNotEmpty() ? file : "/factory/" + name + ".Velmora";
    factoryPresets.add (p);
    factoryPresetNames.add (p.name);
    // Inserting at the new factory count minus one keeps factory entries ahead of any user
    // entries, in the order added. Example: after two factory and one user preset, the third
    // factory preset goes to index 2, before the user one.
    allPresets.insert (factoryPresetNames.size() - 1, p);
}

void RecordingStore::addUser (const juce::String& name, const juce::String& bank)
{
    preset p;
    p.name = name;
    p.bank = bank;
    p.category = "User";
    p.filePath = "/user/" + bank + "/" + name + ".Velmora";
    userPresets.add (p);
    userPresetNames.add (name);
    allPresets.add (p);
    bankMap.getReference (bank).add (p);
    // addIfNotAlreadyThere keeps each bank name once, however many presets the bank holds.
    bankNames.addIfNotAlreadyThere (bank);
}

void StoreFolders::SetUp()
{
    // A fatal assertion here stops the test, so no test runs on files left by an earlier one.
    ASSERT_TRUE (testsupport::emptyScratchFolders());

    auto& locator = PluginUtilis::Singleton::getInstance();
    locator.companyFolder = "Halvorn";
    locator.productFolder = "Velmora";
}

juce::File StoreFolders::resources()
{
    return platform::sharedDocumentsFolder().getChildFile ("Halvorn/Velmora/Resources");
}

juce::File StoreFolders::applicationFolder()
{
    return platform::userApplicationSupportFolder().getChildFile ("Halvorn/Velmora");
}

juce::File StoreFolders::userPresets()
{
    return platform::userLibraryFolder().getChildFile ("Audio/Presets/Halvorn/Velmora/Resources/Presets");
}

juce::File StoreFolders::writePreset (const juce::File& file, const juce::String& info)
{
    writeText (file, "<?xml version=\"1.0\"?>\n<Preset>" + info + "<EngineData/></Preset>\n");
    return file;
}

void StoreFolders::writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    // This fatal assertion sits in a void helper, so on failure it only returns from writeText and
    // the caller goes on. The message names the file that could not be written.
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr)) << file.getFullPathName();
}
}
