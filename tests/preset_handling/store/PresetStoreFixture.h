#pragma once

#include "preset_handling/store/KRPresetHandler.h"

#include <gtest/gtest.h>

namespace storetest
{
/** A store whose processor side only records what it is asked to load. */
class RecordingStore : public KRPresetHandler
{
public:
    void showPresetBrowser (bool) override {}
    void showSavePresetDailog() override {}
    void savePreset (const preset&) override {}
    void overwritePreset() override {}
    void loadPreset (const juce::String& filePath) override { loadedFiles.add (filePath); }
    std::unique_ptr<juce::XmlElement> getEngineDataAsXml() override { return nullptr; }
    void loadEngineDataFromXml (juce::XmlElement*) override {}
    void loadDefaultPreset (const juce::String&) override {}

    /** Fills the lists the way the scan would, without touching the disk:
        factory names must be given in sorted order. */
    void addFactory (const juce::String& name, const juce::String& file = {});
    void addUser (const juce::String& name, const juce::String& bank);

    juce::StringArray loadedFiles;
};

/** Every test starts from empty data and configuration folders inside the
    test sandbox, with the folder locator set up as the processor sets it. */
class StoreFolders : public ::testing::Test
{
protected:
    void SetUp() override;

    static juce::File resources();         ///< <data>/Halvorn/Velmora/Resources
    static juce::File applicationFolder(); ///< <config>/Halvorn/Velmora
    static juce::File userPresets();       ///< the user presets folder

    /** Writes a preset file; `info` is the "Info" element's text, or empty
        for a file without one. Parent folders are created. */
    static juce::File writePreset (const juce::File& file, const juce::String& info = "<Info Designer=\"Test\"/>");
    static void writeText (const juce::File& file, const juce::String& text);
};
}
