#pragma once

#include "preset_handling/store/KRPresetHandler.h"

namespace testsupport
{
/** A preset store whose host does nothing: it loads, saves and shows
    nothing. For code that only reads or scans the store's lists. */
struct InertStore : KRPresetHandler
{
    void showPresetBrowser (bool) override {}
    void showSavePresetDailog() override {}
    void savePreset (const preset&) override {}
    void overwritePreset() override {}
    void loadPreset (const juce::String&) override {}
    std::unique_ptr<juce::XmlElement> getEngineDataAsXml() override { return nullptr; }
    void loadEngineDataFromXml (juce::XmlElement*) override {}
    void loadDefaultPreset (const juce::String&) override {}
};
} // namespace testsupport
