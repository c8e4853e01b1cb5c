#include "standalone_plugin/AudioDeviceWatch.h"

#include "standalone_plugin/ChosenDeviceSetup.h"

namespace standalone
{
namespace
{
juce::String nameOf (const juce::AudioDeviceManager::AudioDeviceSetup& setup)
{
    return setup.outputDeviceName.isNotEmpty() ? setup.outputDeviceName : setup.inputDeviceName;
}

bool isOpen (juce::AudioIODevice* device, const juce::String& type, const juce::String& name)
{
    return device != nullptr && device->isOpen() && device->getTypeName() == type && device->getName() == name;
}
}

AudioDeviceWatch::AudioDeviceWatch (juce::AudioDeviceManager& devicesToWatch, ChosenSetup chosen)
    : devices (devicesToWatch),
      chosenSetup (std::move (chosen))
{
    if (auto* device = devices.getCurrentAudioDevice(); device != nullptr && device->isOpen())
    {
        lastOpenDevice = device;
        noteSizes (*device);
    }

    devices.addChangeListener (this);
    startTimer (lookIntervalMs);
}

AudioDeviceWatch::~AudioDeviceWatch()
{
    stopTimer();
    devices.removeChangeListener (this);
}

void AudioDeviceWatch::look()
{
    auto* device = devices.getCurrentAudioDevice();

    if (closedByItself (device))
    {
        const auto now = juce::Time::getMillisecondCounter();

        if (goneSinceMs == 0)
        {
            goneSinceMs = juce::jmax (1u, now);
            lostDevice = std::make_pair (device->getTypeName(), devices.getAudioDeviceSetup());

            if (onGone)
                onGone (device->getTypeName() + " (" + device->getName() + ")");
        }

        // The framework may still have a look at the dead device's ports
        // queued for this thread, which must come before its system is
        // asked for devices again (a JACK library asked that afresh lets go
        // of what a dead client's ports need). So the device is closed, and
        // its type scanned, a look later.
        if (now - goneSinceMs < (juce::uint32) lookIntervalMs)
            return;

        goneSinceMs = 0;
        devices.closeAudioDevice();
        devices.sendChangeMessage();
        device = nullptr;
    }

    if (device != nullptr && device->isOpen())
    {
        lastOpenDevice = device;
        lostDevice.reset();
    }

    // The chosen device; without one, the device that went away.
    const auto* chosen = chosenSetup ? chosenSetup() : nullptr;
    auto wanted = chosen != nullptr ? ChosenDeviceSetup::audioDeviceOf (*chosen) : std::nullopt;

    if (! wanted.has_value())
        wanted = lostDevice;

    if (wanted.has_value() && ! isOpen (device, wanted->first, nameOf (wanted->second)) && openDevice (*wanted))
    {
        device = devices.getCurrentAudioDevice();
        lastOpenDevice = device;
        lostDevice.reset();

        if (onBack)
            onBack();
    }

    if (device != nullptr && device->isOpen() && device->isPlaying())
        noteSizes (*device);
}

bool AudioDeviceWatch::closedByItself (juce::AudioIODevice* device) const
{
    // The manager closes a device only by deleting it: one it keeps that is
    // closed now but was open before closed itself.
    return device != nullptr && device == lastOpenDevice && ! device->isOpen();
}

void AudioDeviceWatch::noteSizes (juce::AudioIODevice& device)
{
    const auto size = device.getCurrentBufferSizeSamples();
    const auto rate = device.getCurrentSampleRate();

    if (size == shownBufferSize && rate == shownRate)
        return;

    // The manager tells its listeners when a device starts; a change since
    // then is news to them. (A look after another device started may send
    // one more, which says nothing new.)
    if (shownBufferSize != 0)
        devices.sendChangeMessage();

    shownBufferSize = size;
    shownRate = rate;
}

bool AudioDeviceWatch::openDevice (const Device& wanted)
{
    const auto& [typeName, setup] = wanted;
    juce::AudioIODeviceType* type = nullptr;

    for (auto* available : devices.getAvailableDeviceTypes())
        if (available->getTypeName() == typeName)
            type = available;

    if (type == nullptr)
        return false;

    // Asked afresh: a type's list stays as it was at its last scan.
    type->scanForDevices();

    const auto lists = [type] (const juce::String& name, bool input) {
        return name.isEmpty() || type->getDeviceNames (input).contains (name);
    };

    if (! lists (setup.outputDeviceName, false) || ! lists (setup.inputDeviceName, true))
        return false;

    if (devices.getCurrentAudioDeviceType() != typeName)
        devices.setCurrentAudioDeviceType (typeName, false);

    auto toOpen = setup;
    devices.setAudioDeviceSetup (toOpen, false);
    return isOpen (devices.getCurrentAudioDevice(), typeName, nameOf (setup));
}
} // namespace standalone
