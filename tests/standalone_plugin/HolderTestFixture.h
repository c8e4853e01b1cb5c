#pragma once

#include <gtest/gtest.h>

#include "FakeAudioDevice.h"
#include "RecordingProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "standalone_plugin/KRStandalonePluginHolder.h"
#include "standalone_plugin/StandaloneSettings.h"

#include <memory>
#include <optional>

namespace testsupport
{
/** A holder on the fake sound system and a recording processor, with a
    real settings file in the test's scratch folder (fresh for every test).
    The MIDI inputs that deliver are those named in `openMidiInputs` (none
    at first): the machine's own are never looked at. The inputs the system
    offers are `offeredMidiInputs` once a test sets it (it may change them
    while the holder runs, as keyboards are plugged in and out). */
class HolderTest : public ::testing::Test
{
public:
    static juce::String encodeState (const juce::String& text)
    {
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()).toBase64Encoding();
    }

    /** `message` with the time of now, as a MIDI input hands it on. */
    static juce::MidiMessage stamped (juce::MidiMessage message)
    {
        message.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
        return message;
    }

protected:
    void SetUp() override
    {
        settingsStore.getFile().deleteFile();
    }

    void TearDown() override
    {
        holder = nullptr;
        settingsFile = nullptr;
        settingsStore.getFile().deleteFile();
    }

    /** The settings as the program would open them. */
    juce::PropertiesFile& settings()
    {
        if (settingsFile == nullptr)
            settingsFile = std::make_unique<juce::PropertiesFile> (settingsStore.getFile(), settingsStore.getOptions());

        return *settingsFile;
    }

    /** Shut-down and restart of the settings: written to disk, read back. */
    void reopenSettings()
    {
        settings().saveIfNeeded();
        settingsFile = nullptr;
    }

    void startHolder (int numProcessorInputs = 0,
                      const juce::Array<KRStandalonePluginHolder::PluginInOuts>& channels = {},
                      bool withSettings = true)
    {
        KRStandalonePluginHolder::Services services;
        services.createDeviceTypes = system.makeDeviceTypes();
        services.openMidiInputs = [this] { return openMidiInputs; };
        if (offeredMidiInputs.has_value())
            services.offeredMidiInputs = [this] { return *offeredMidiInputs; };
        services.createProcessor = [this, numProcessorInputs] {
            auto created = std::make_unique<RecordingProcessor> (numProcessorInputs);
            created->onSetState = [this] { deviceRunningAtStateRestore = system.runningDevice != nullptr; };
            processor = created.get();
            return created;
        };

        holder = std::make_unique<KRStandalonePluginHolder> (withSettings ? &settings() : nullptr, false,
                                                             juce::String(), channels, std::move (services));
    }

    /** The holder as the program makes it: the synth processor itself (without
        the editor, which these tests do not open), on the fake sound system,
        with `settings()` or the given settings. `processor` stays null. */
    void startHolderWithSynth (juce::PropertySet* settingsToUse = nullptr)
    {
        KRStandalonePluginHolder::Services services;
        services.createDeviceTypes = system.makeDeviceTypes();
        services.openMidiInputs = [this] { return openMidiInputs; };
        services.createProcessor = [] { return createAnalogPluginProcessor(); };
        services.isKeyHeldOnScreen = isKeyHeldOnScreen;
        holder = std::make_unique<KRStandalonePluginHolder> (settingsToUse != nullptr ? settingsToUse : &settings(), false, juce::String(),
                                                             juce::Array<KRStandalonePluginHolder::PluginInOuts>(),
                                                             std::move (services));
    }

    void stopHolder()
    {
        holder = nullptr;
        processor = nullptr;
    }

    /** One device block of `numSamples` with every input sample at `inputValue`. */
    void deliver (int numSamples, float inputValue = 0.0f)
    {
        ASSERT_NE (system.runningDevice, nullptr);
        juce::AudioBuffer<float> output;
        system.runningDevice->deliver (numSamples, inputValue, output);
    }

    /** One device block of `numSamples` of silent input; the loudest output sample. */
    float deliverAndMeasure (int numSamples)
    {
        if (system.runningDevice == nullptr)
            return -1.0f;

        juce::AudioBuffer<float> output;
        system.runningDevice->deliver (numSamples, 0.0f, output);
        return output.getMagnitude (0, output.getNumSamples());
    }

    static juce::String decodeState (const juce::String& stored)
    {
        juce::MemoryBlock data;
        return data.fromBase64Encoding (stored) ? data.toString() : juce::String ("<undecodable>");
    }

    juce::String currentDeviceName()
    {
        auto* device = holder->getDeviceManager().getCurrentAudioDevice();
        return device != nullptr ? device->getName() : juce::String();
    }

    FakeAudioSystem system;
    standalone::StandaloneSettings settingsStore { "Velmora", "1.0.1+128" };
    std::unique_ptr<juce::PropertiesFile> settingsFile;
    std::unique_ptr<KRStandalonePluginHolder> holder;
    juce::StringArray openMidiInputs;
    std::optional<juce::Array<juce::MidiDeviceInfo>> offeredMidiInputs;
    /** For the holder's services (see there); none at first. */
    std::function<bool (juce::AudioProcessor&, int note)> isKeyHeldOnScreen;
    RecordingProcessor* processor = nullptr;
    bool deviceRunningAtStateRestore = false;
};
}
