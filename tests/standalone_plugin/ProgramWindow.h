#pragma once

#include "FakeAudioDevice.h"
#include "standalone_plugin/KRStandaloneFilterWindow.h"
#include "standalone_plugin/ProcessorFactory.h"

#include <memory>

namespace testsupport
{
/** The process marked as the standalone program, as its application object
    marks it, for as long as this lives. */
struct AsTheStandaloneProgram
{
    AsTheStandaloneProgram() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone; }
    ~AsTheStandaloneProgram() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = before; }

    const juce::AudioProcessor::WrapperType before = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
};

/** The program's window as the program makes it, with the program's
    processor, on the devices of `audio` and with the settings `settings`
    (not owned; none when null). Call within an `AsTheStandaloneProgram`. */
inline std::unique_ptr<KRStandaloneFilterWindow> makeProgramWindow (FakeAudioSystem& audio, juce::PropertySet* settings = nullptr)
{
    KRStandalonePluginHolder::Services services;
    services.createProcessor = standalone::createVelmoraProcessor;
    services.createDeviceTypes = audio.makeDeviceTypes();
    return std::make_unique<KRStandaloneFilterWindow> ("Velmora", juce::Colours::black, settings, false, juce::String(),
                                                       juce::Array<KRStandaloneFilterWindow::PluginInOuts>(), std::move (services));
}
} // namespace testsupport
