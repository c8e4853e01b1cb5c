#pragma once

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include "platform/LinuxFolders.h"
#include "support/ScratchFolders.h"

namespace processortest
{
/** Empties the scratch data and configuration folders (the test main points
    them into a temporary folder) so every test scans its own library. */
inline void resetFolders()
{
    ASSERT_TRUE (testsupport::emptyScratchFolders());
}

inline juce::File factoryFolder()
{
    return platform::sharedDocumentsFolder().getChildFile ("Halvorn/Velmora/Resources/Presets/Factory");
}

inline juce::File userPresetsFolder()
{
    return platform::userLibraryFolder().getChildFile ("Audio/Presets/Halvorn/Velmora/Resources/Presets");
}

inline juce::File writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr)) << file.getFullPathName();
    return file;
}

/** A minimal factory preset file: info and empty engine data. */
inline juce::File writeFactoryPreset (const juce::String& name)
{
    return writeFile (factoryFolder().getChildFile (name + ".Velmora"),
                      "<?xml version=\"1.0\"?>\n<VelmoraAU><Info Designer=\"Test\"/><EngineData/></VelmoraAU>\n");
}
/** Runs the message loop for `ms` milliseconds (timers, one-shots). */
inline void runMessageLoop (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace processortest
