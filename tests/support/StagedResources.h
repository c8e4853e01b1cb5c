#pragma once

#include "platform/LinuxFolders.h"
#include "folders/PluginUtilis.h"

#include <juce_core/juce_core.h>

namespace testsupport
{
/** The program's resources folder made a link to the build's staged
    resources (pictures, factory presets), for as long as the object lives.
    The link lies in the test's scratch folder. `available` is false when the
    build staged nothing there; tests then skip. */
struct StagedResources
{
    explicit StagedResources (const juce::File& stagedFolder) : staged (stagedFolder)
    {
        auto& locator = PluginUtilis::Singleton::getInstance();
        locator.companyFolder = "Halvorn";
        locator.productFolder = "Velmora";
        link.getParentDirectory().createDirectory();
        available = staged.isDirectory() && staged.createSymbolicLink (link, true);
    }

    ~StagedResources() { link.deleteFile(); }

    StagedResources (const StagedResources&) = delete;
    StagedResources& operator= (const StagedResources&) = delete;

    const juce::File staged;
    const juce::File link = platform::sharedDocumentsFolder().getChildFile ("Halvorn/Velmora/Resources");
    bool available = false;
};
} // namespace testsupport
