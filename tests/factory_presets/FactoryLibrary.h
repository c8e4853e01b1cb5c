#pragma once

#include "support/PumpUntil.h"
#include "support/ScratchFolders.h"

#include <gtest/gtest.h>

#include "FactoryPresetSource.h"
#include "platform/LinuxFolders.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"

namespace factorytest
{
inline const factorypresets::Library& sourceLibrary()
{
    static const auto library = factorypresets::readLibrary (juce::File (VELMORA_FACTORY_PRESET_SOURCES));
    return library;
}

inline juce::File stagedFactoryFolder() { return juce::File (VELMORA_STAGED_FACTORY_PRESETS); }

/** Puts the staged factory library where a freshly started program looks
    for it (inside the test's scratch folders), with no user presets and no
    settings. */
inline void installStagedLibrary()
{
    ASSERT_TRUE (testsupport::emptyScratchFolders());

    const auto target = platform::sharedDocumentsFolder().getChildFile ("Halvorn/Velmora/Resources/Presets/Factory");
    target.getParentDirectory().createDirectory();
    ASSERT_TRUE (stagedFactoryFolder().copyDirectoryTo (target));
}

/** A fresh program start: the processor as the standalone host makes it,
    prepared and past its first asynchronous update (the default preset). */
inline std::unique_ptr<AnalogPluginProcessor> startProcessor (double sampleRate = 44100.0)
{
    auto processor = createAnalogPluginProcessor();
    processor->setRateAndBufferSizeDetails (sampleRate, 512);
    processor->prepareToPlay (sampleRate, 512);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return processor->pendingDefaultPresetName.isEmpty(); }));
    return processor;
}

inline const factorypresets::SourcePreset* findSource (const juce::String& name)
{
    for (const auto& p : sourceLibrary().presets)
        if (p.name == name)
            return &p;
    return nullptr;
}
} // namespace factorytest
