#include "standalone_plugin/KRStandalonePluginHolder.h"

#include "platform/OneLineXml.h"
#include "platform/UntrustedBase64.h"
#include "platform/UntrustedXml.h"
#include "standalone_plugin/KRStandaloneFilterWindow.h"
#include "standalone_plugin/SettingsKeys.h"

namespace keys = standalone::settingskeys;

KRStandalonePluginHolder::KRStandalonePluginHolder (juce::PropertySet* settingsToUse,
                                                    bool takeOwnershipOfSettings,
                                                    const juce::String& preferredDefaultDeviceName,
                                                    const juce::Array<PluginInOuts>& channels,
                                                    Services servicesToUse)
    : services (std::move (servicesToUse)),
      settings (settingsToUse, takeOwnershipOfSettings),
      deviceManager (services.createDeviceTypes),
      channelConfiguration (channels)
{
    shouldMuteInput.addListener (this);
    shouldMuteInput = true;

    createPlugin();

    const auto audioInputRequired = channelConfiguration.isEmpty()
                                      ? processor->getMainBusNumInputChannels() > 0
                                      : channelConfiguration[0].numIns > 0;

    init (audioInputRequired, preferredDefaultDeviceName);
}

KRStandalonePluginHolder::~KRStandalonePluginHolder()
{
    // The choice as it stands at the quit (one made in the panel a moment
    // ago too), then the keeper goes before the devices.
    if (deviceKeeper != nullptr)
    {
        deviceKeeper->lookAtChoice();
        deviceKeeper->removeListener (this);
    }

    saveDeviceSettings();
    deviceKeeper = nullptr;
    deletePlugin();

    deviceManager.removeMidiInputDeviceCallback ({}, &player);
    deviceManager.removeAudioCallback (&maxSizeEnforcer);
    shouldMuteInput.removeListener (this);
}

//==============================================================================
void KRStandalonePluginHolder::createPlugin()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    jassert (services.createProcessor != nullptr);
    auto created = services.createProcessor();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    jassert (created != nullptr);

    if (processor != nullptr)
        deletePlugin();

    processor = std::move (created);
    processor->disableNonMainBuses();
    processor->setRateAndBufferSizeDetails (44100.0, 512);

    const auto numIns = channelConfiguration.isEmpty() ? processor->getMainBusNumInputChannels()
                                                       : (int) channelConfiguration[0].numIns;
    const auto numOuts = channelConfiguration.isEmpty() ? processor->getMainBusNumOutputChannels()
                                                        : (int) channelConfiguration[0].numOuts;
    processorHasPotentialFeedbackLoop = numIns > 0 && numOuts > 0;
}

void KRStandalonePluginHolder::deletePlugin()
{
    player.setProcessor (nullptr);
    processor = nullptr;
}

//==============================================================================
void KRStandalonePluginHolder::init (bool enableAudioInput, const juce::String& preferredDefaultDeviceName)
{
    deviceManager.addAudioCallback (&maxSizeEnforcer);

    // Removing first keeps the player registered exactly once for "all enabled inputs".
    deviceManager.removeMidiInputDeviceCallback ({}, &player);
    deviceManager.addMidiInputDeviceCallback ({}, &player);

    std::unique_ptr<juce::XmlElement> savedSetup;

    if (settings != nullptr)
    {
        savedSetup = platform::untrustedxml::parse (settings->getValue (keys::audioSetup));
        shouldMuteInput = settings->getIntValue (keys::shouldMuteInput, 1) != 0;
    }

    const auto numIns = channelConfiguration.isEmpty() ? processor->getMainBusNumInputChannels()
                                                       : (int) channelConfiguration[0].numIns;
    const auto numOuts = channelConfiguration.isEmpty() ? processor->getMainBusNumOutputChannels()
                                                        : (int) channelConfiguration[0].numOuts;

    // The stored set-up is accepted whatever the letter case of its root tag;
    // the device manager itself only knows the upper-case tag.
    const auto isDeviceSetup = savedSetup != nullptr && savedSetup->getTagName().equalsIgnoreCase ("DEVICESETUP");

    if (isDeviceSetup)
        savedSetup->setTagName ("DEVICESETUP");

    // A set-up whose device is gone falls back to the default device; the
    // error text is of no use to anyone here, the program runs without sound.
    startInputs = enableAudioInput ? numIns : 0;
    startOutputs = numOuts;
    preferredDeviceName = preferredDefaultDeviceName;
    deviceManager.initialise (startInputs, startOutputs, isDeviceSetup ? savedSetup.get() : nullptr,
                              true, preferredDeviceName, nullptr);

    restoreProcessorState();
    player.setProcessor (processor.get());
    keepDevices (isDeviceSetup ? savedSetup.get() : nullptr);
}

void KRStandalonePluginHolder::restoreProcessorState()
{
    const auto stored = settings != nullptr ? settings->getValue (keys::filterState) : juce::String();

    if (stored.isEmpty())
        return;

    // Whatever goes wrong while the state is decoded and read must not stop
    // the start: a fresh processor, with its defaults, replaces the one the
    // state may have left half set. The stored text stays as it is until the
    // next save replaces it.
    try
    {
        juce::MemoryBlock data;

        if (const auto decoded = platform::untrustedbase64::decode (stored, data); decoded.failed())
        {
            restoreProblem = describeUnrestoredState (decoded.getErrorMessage());
            return;
        }

        if (! data.isEmpty())
            processor->setStateInformation (data.getData(), (int) data.getSize());

        return;
    }
    catch (const std::exception& e)
    {
        restoreProblem = describeUnrestoredState (juce::String ("reading it failed: ") + e.what());
    }
    catch (...)
    {
        restoreProblem = describeUnrestoredState ("reading it failed");
    }

    createPlugin();
}

juce::String KRStandalonePluginHolder::describeUnrestoredState (const juce::String& reason)
{
    return "Velmora could not restore the sound saved in its settings (\"" + juce::String (keys::filterState) + "\": "
         + reason + "), so it starts with its default sound.";
}

void KRStandalonePluginHolder::savePluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;

    juce::MemoryBlock data;
    processor->getStateInformation (data);
    settings->setValue (keys::filterState, data.toBase64Encoding());
}

//==============================================================================
void KRStandalonePluginHolder::keepDevices (const juce::XmlElement* savedSetup)
{
    standalone::DeviceKeeper::Hooks hooks;
    hooks.openInputs = services.openMidiInputs;
    hooks.offeredInputs = [this] { return offeredMidiInputs(); };
    hooks.heldOnScreen = [this] (int note) {
        return services.isKeyHeldOnScreen != nullptr && processor != nullptr && services.isKeyHeldOnScreen (*processor, note);
    };

    // What a start opens with nothing chosen: the first device type that
    // lists devices, and its default device.
    hooks.openAsAtStart = [this] {
        return deviceManager.initialise (startInputs, startOutputs, nullptr, false, preferredDeviceName, nullptr);
    };

    deviceKeeper = std::make_unique<standalone::DeviceKeeper> (deviceManager, player, savedSetup, std::move (hooks));
    audioDeviceNotice = deviceKeeper->getState().notice;
    deviceKeeper->addListener (this);
}

juce::Array<juce::MidiDeviceInfo> KRStandalonePluginHolder::offeredMidiInputs()
{
    return services.offeredMidiInputs ? services.offeredMidiInputs() : juce::MidiInput::getAvailableDevices();
}

void KRStandalonePluginHolder::saveDeviceSettings()
{
    if (settings == nullptr)
        return;

    // Every write of the set-up passes here or through the record's changes
    // below, both from the chosen set-up. One read from the settings file
    // and kept as it was, its device away, is written back whatever shape
    // it has.
    const auto* chosen = deviceKeeper != nullptr ? deviceKeeper->getState().chosen.get() : nullptr;
    settings->setValue (keys::audioSetup, chosen != nullptr ? platform::onelinexml::write (*chosen) : juce::String());
    settings->setValue (keys::shouldMuteInput, (bool) shouldMuteInput.getValue());
}

void KRStandalonePluginHolder::deviceStateChanged (const standalone::DeviceState& now, const standalone::DeviceState& before)
{
    audioDeviceNotice = now.notice;

    // Only a set-up somebody chose is worth keeping at once; the defaults the
    // manager falls back to are written (as empty text) at shut-down, as before.
    if (settings != nullptr && now.chosen != nullptr && ! now.sameChoice (before))
        settings->setValue (keys::audioSetup, platform::onelinexml::write (*now.chosen));
}

KRStandalonePluginHolder* KRStandalonePluginHolder::getInstance()
{
    if (juce::PluginHostType::jucePlugInClientCurrentWrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return nullptr;

    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<KRStandaloneFilterWindow*> (desktop.getComponent (i)))
            return window->getPluginHolder();

    return nullptr;
}

void KRStandalonePluginHolder::valueChanged (juce::Value& value)
{
    muteInput.store ((bool) value.getValue());
}

//==============================================================================
void KRStandalonePluginHolder::audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                                                 int numInputChannels,
                                                                 float* const* outputChannelData,
                                                                 int numOutputChannels,
                                                                 int numSamples,
                                                                 const juce::AudioIODeviceCallbackContext& context)
{
    if (muteInput.load())
    {
        if (! silentInputIsZero)
        {
            silentInput.clear();
            silentInputIsZero = true;
        }

        // The silent input was sized for the announced block; a device that
        // announced none (or fewer channels) gets no input rather than a read
        // past the buffer's end.
        const auto fits = numSamples <= silentInput.getNumSamples();
        inputChannelData = silentInput.getArrayOfReadPointers();
        numInputChannels = fits ? juce::jmin (numInputChannels, silentInput.getNumChannels()) : 0;
    }

    player.audioDeviceIOCallbackWithContext (inputChannelData, numInputChannels,
                                             outputChannelData, numOutputChannels,
                                             numSamples, context);
}

void KRStandalonePluginHolder::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    silentInput.setSize (device->getActiveInputChannels().countNumberOfSetBits(),
                         device->getCurrentBufferSizeSamples(),
                         false, false, false);
    silentInput.clear();
    silentInputIsZero = true;

    player.audioDeviceAboutToStart (device);
}

void KRStandalonePluginHolder::audioDeviceStopped()
{
    player.audioDeviceStopped();
    silentInput.setSize (0, 0);
}
