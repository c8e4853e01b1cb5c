#include "standalone_plugin/AudioDeviceWatch.h"

#include "standalone_plugin/ChosenDeviceSetup.h"
#include "standalone_plugin/DeviceState.h"

#include <memory>

namespace standalone
{
namespace
{
juce::String nameOf (const juce::AudioDeviceManager::AudioDeviceSetup& setup)
{
    return setup.outputDeviceName.isNotEmpty() ? setup.outputDeviceName : setup.inputDeviceName;
}

bool isOpen (juce::AudioIODevice* device)
{
    return device != nullptr && device->isOpen();
}

bool isOpen (juce::AudioIODevice* device, const juce::String& type, const juce::String& name)
{
    return isOpen (device) && device->getTypeName() == type && device->getName() == name;
}

/** Makes `typeName` the manager's device type. The manager, switching types
    while a device is open, closes it and then sleeps 1.5 s on this thread
    (a frozen window, and a chosen device that plays that much later); with
    the device closed first it does not wait. */
void useType (juce::AudioDeviceManager& devices, const juce::String& typeName)
{
    if (devices.getCurrentAudioDeviceType() == typeName)
        return;

    devices.closeAudioDevice();
    devices.setCurrentAudioDeviceType (typeName, false);
}

/** An error text on one line, without its closing stop. */
juce::String oneLine (const juce::String& text)
{
    return juce::StringArray::fromTokens (text, true).joinIntoString (" ").trimCharactersAtEnd (".!");
}

/** Opens the device of `setup` on a device of its own, as the manager
    would, and closes it again: the error text, empty when it opened. */
juce::String tryOnItsOwn (juce::AudioIODeviceType& type, const juce::AudioDeviceManager::AudioDeviceSetup& setup)
{
    const std::unique_ptr<juce::AudioIODevice> device (type.createDevice (setup.outputDeviceName, setup.inputDeviceName));

    if (device == nullptr)
        return "it cannot be made";

    if (auto error = device->getLastError(); error.isNotEmpty())
        return error;

    auto outputs = setup.outputChannels;
    auto inputs = setup.inputChannels;

    if (setup.useDefaultOutputChannels)
        outputs.setRange (0, 2, true);

    if (setup.useDefaultInputChannels || setup.inputDeviceName.isEmpty())
        inputs.clear();

    const auto rates = device->getAvailableSampleRates();
    const auto rate = rates.contains (setup.sampleRate) || rates.isEmpty() ? setup.sampleRate : rates.getFirst();
    const auto sizes = device->getAvailableBufferSizes();
    const auto size = sizes.contains (setup.bufferSize) ? setup.bufferSize : device->getDefaultBufferSize();

    auto error = device->open (inputs, outputs, rate, size);
    device->close();
    return error;
}
}

AudioDeviceWatch::AudioDeviceWatch (juce::AudioDeviceManager& devicesToWatch, ChosenSetup chosen, OpenAsAtStart openAsStart)
    : devices (devicesToWatch),
      chosenSetup (std::move (chosen)),
      openAsAtStart (std::move (openAsStart))
{
    if (auto* device = devices.getCurrentAudioDevice(); isOpen (device))
    {
        lastOpenDevice = device;
        noteSizes (*device);
    }
}

void AudioDeviceWatch::look()
{
    // A set-up the manager wrote names its device type, also when the
    // player chose no device ("<< none >>"); one without (MIDI inputs
    // only) chooses no audio device.
    auto* chosen = chosenSetup ? chosenSetup() : nullptr;
    const auto chosenDevice = chosen != nullptr ? ChosenDeviceSetup::audioDeviceOf (*chosen) : std::nullopt;

    if (! chosenDevice.has_value() && chosen != nullptr && ! chosen->hasAttribute ("deviceType"))
        chosen = nullptr;

    if (auto* device = devices.getCurrentAudioDevice(); closedByItself (device))
    {
        const auto now = juce::Time::getMillisecondCounter();

        if (goneSinceMs == 0)
        {
            goneSinceMs = juce::jmax (1u, now);
            lostDevice = std::make_pair (device->getTypeName(), devices.getAudioDeviceSetup());
            wentAway = describeDevice (device->getTypeName(), device->getName());
        }

        // The framework may still have a look at the dead device's ports
        // queued for this thread, which must come before its system is
        // asked for devices again (a JACK library asked that afresh lets go
        // of what a dead client's ports need). So the device is closed, and
        // its type scanned, a look later.
        if (now - goneSinceMs < (juce::uint32) lookIntervalMs)
            return tell (chosenDevice, chosen != nullptr);

        goneSinceMs = 0;
        devices.closeAudioDevice();
        devices.sendChangeMessage();
    }

    if (auto* device = devices.getCurrentAudioDevice(); failedToStart (device))
    {
        // Open and not playing, a look after it was seen so (an ALSA device
        // whose thread gave up after the manager took it as started): it
        // refuses as one that does not open, and is not opened again until
        // it has left its type's list and come back, or is picked again.
        refusal = Refusal { describeDevice (device->getTypeName(), device->getName()), oneLine (device->getLastError()), false };
        devices.closeAudioDevice();
        devices.sendChangeMessage();
    }

    noteCurrentDevice();

    // Nothing is opened while a device is open and does not play: it is on
    // its way out (a JACK device whose server quit, its thread still in the
    // device's shutdown, which deleting the device now would cut short with
    // the processor's locks held) or failing, and is judged at a later look.
    const auto stopping = [this] {
        auto* device = devices.getCurrentAudioDevice();
        return isOpen (device) && ! playsNow (device);
    };

    // The chosen device; without a choice, the device that went away.
    const auto wanted = chosen != nullptr ? chosenDevice : lostDevice;

    if (wanted.has_value() && ! stopping() && ! isOpen (devices.getCurrentAudioDevice(), wanted->first, nameOf (wanted->second)))
        openWanted (*wanted);

    const auto startsHelp = chosen == nullptr ? ! lostDevice.has_value() : chosenDevice.has_value() && refused (*chosenDevice);

    if (startsHelp && ! stopping() && ! playsNow (devices.getCurrentAudioDevice()))
        openAsAtStartOnNews (chosen == nullptr);

    // Every open above may have deleted the device read before it: from
    // here on, only the one the manager holds now.
    noteCurrentDevice();

    if (auto* device = devices.getCurrentAudioDevice(); playsNow (device))
        noteSizes (*device);

    tell (chosenDevice, chosen != nullptr);
}

void AudioDeviceWatch::noteCurrentDevice()
{
    auto* device = devices.getCurrentAudioDevice();

    if (device == nullptr)
        lastOpenDevice = nullptr;

    if (! isOpen (device))
        return;

    lastOpenDevice = device;
    lostDevice.reset();
    wentAway.clear();
}

bool AudioDeviceWatch::closedByItself (juce::AudioIODevice* device) const
{
    // The manager closes a device only by deleting it: one it keeps that is
    // closed now but was open before closed itself.
    return device != nullptr && device == lastOpenDevice && ! device->isOpen();
}

bool AudioDeviceWatch::failedToStart (juce::AudioIODevice* device)
{
    // A device that stops by itself closes a moment later (a JACK server
    // that quits, with no error of its own; letting go of a dead server may
    // take a while); one that failed has its error, and is still open and
    // not playing a look later.
    const auto stopped = isOpen (device) && ! playsNow (device);
    const auto seenStoppedBefore = stopped && device == stoppedOpenDevice;
    stoppedOpenDevice = stopped ? device : nullptr;
    return seenStoppedBefore && device->getLastError().isNotEmpty();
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

bool AudioDeviceWatch::refused (const Device& device) const
{
    return refusal.has_value() && refusal->device == describeDevice (device.first, nameOf (device.second));
}

void AudioDeviceWatch::openWanted (const Device& wanted)
{
    const auto& [typeName, setup] = wanted;
    juce::AudioIODeviceType* type = nullptr;

    for (auto* available : devices.getAvailableDeviceTypes())
        if (available->getTypeName() == typeName)
            type = available;

    if (type != nullptr)
        type->scanForDevices(); // asked afresh: a type's list stays as it was at its last scan

    const auto lists = [type] (const juce::String& name, bool input) {
        return name.isEmpty() || type->getDeviceNames (input).contains (name);
    };

    if (type == nullptr || ! lists (setup.outputDeviceName, false) || ! lists (setup.inputDeviceName, true))
    {
        // Away: whatever it said when it was there is past.
        if (refused (wanted))
            refusal.reset();

        return;
    }

    const auto device = describeDevice (typeName, nameOf (setup));

    if (refused (wanted) && ! refusal->retry)
        return;

    // A fall-back that plays is closed only for a device known to open.
    if (playsNow (devices.getCurrentAudioDevice()) || refused (wanted))
    {
        if (const auto error = tryOnItsOwn (*type, setup); error.isNotEmpty())
        {
            refusal = Refusal { device, oneLine (error) };
            return;
        }
    }

    useType (devices, typeName);

    auto toOpen = setup;
    const auto error = devices.setAudioDeviceSetup (toOpen, false);

    if (isOpen (devices.getCurrentAudioDevice(), typeName, nameOf (setup)))
        refusal.reset();
    else
        refusal = Refusal { device, oneLine (error.isNotEmpty() ? error : juce::String ("it did not start")) };
}

void AudioDeviceWatch::openAsAtStartOnNews (bool nothingChosen)
{
    juce::String listing;
    auto anyListed = false;

    for (auto* type : devices.getAvailableDeviceTypes())
    {
        type->scanForDevices();
        const auto outputs = type->getDeviceNames (false), inputs = type->getDeviceNames (true);
        anyListed = anyListed || ! outputs.isEmpty() || ! inputs.isEmpty();
        listing << type->getTypeName() << ": " << outputs.joinIntoString (", ") << " / " << inputs.joinIntoString (", ") << "\n";
    }

    // The same devices as at the last try, which opened nothing: tried
    // again once one of them opens on a device of its own (another program
    // let go of a card, a server answers at last). Trying through the
    // manager each time would tell the settings panel of a change each look.
    if (listingTried == listing && ! anyListedDeviceOpens())
        return;

    listingTried = listing;

    if (anyListed && openAsAtStart)
    {
        const auto error = openAsAtStart();

        // With nothing chosen, the device a start opens (its type's default)
        // is the one the window names when it refuses: the manager forgets
        // its name as the open fails.
        if (auto* type = devices.getCurrentDeviceTypeObject();
            nothingChosen && error.isNotEmpty() && type != nullptr && ! playsNow (devices.getCurrentAudioDevice()))
        {
            if (const auto name = defaultOutputOf (*type); name.isNotEmpty())
                refusal = Refusal { describeDevice (type->getTypeName(), name), oneLine (error) };
        }
    }

    // A start may well open the device that failed to start again: it
    // would only fail once more.
    closeIfGivenUp();

    if (anyListed)
        openAnyDevice();
}

bool AudioDeviceWatch::anyListedDeviceOpens() const
{
    for (auto* type : devices.getAvailableDeviceTypes())
    {
        for (const auto& name : type->getDeviceNames (false))
        {
            if (givenUp (type->getTypeName(), name))
                continue;

            juce::AudioDeviceManager::AudioDeviceSetup setup;
            setup.outputDeviceName = name;

            if (tryOnItsOwn (*type, setup).isEmpty())
                return true;
        }
    }

    return false;
}

bool AudioDeviceWatch::givenUp (const juce::String& type, const juce::String& name) const
{
    return refusal.has_value() && ! refusal->retry && refusal->device == describeDevice (type, name);
}

void AudioDeviceWatch::closeIfGivenUp()
{
    if (auto* device = devices.getCurrentAudioDevice(); isOpen (device) && givenUp (device->getTypeName(), device->getName()))
        devices.closeAudioDevice();
}

void AudioDeviceWatch::openAnyDevice()
{
    for (auto* type : devices.getAvailableDeviceTypes())
    {
        for (const auto& name : type->getDeviceNames (false))
        {
            if (playsNow (devices.getCurrentAudioDevice()))
                return;

            if (givenUp (type->getTypeName(), name))
                continue;

            useType (devices, type->getTypeName());
            closeIfGivenUp();

            auto setup = devices.getAudioDeviceSetup();

            if (! playsNow (devices.getCurrentAudioDevice()) && setup.outputDeviceName != name)
            {
                setup.outputDeviceName = name;
                setup.inputDeviceName.clear();
                devices.setAudioDeviceSetup (setup, false);
            }
        }
    }
}

void AudioDeviceWatch::tell (const std::optional<Device>& chosenDevice, bool somethingChosen)
{
    auto* device = devices.getCurrentAudioDevice();

    // Open and no longer playing: on its way out (closed by itself a moment
    // later) or failing (taken for refusing a look later). Until then the
    // window and the terminal keep what they said.
    if (isOpen (device) && ! playsNow (device))
        return;

    const auto playing = playsNow (device) ? describeDevice (device->getTypeName(), device->getName()) : juce::String();
    juce::String text;

    if (chosenDevice.has_value())
    {
        const auto chosen = describeDevice (chosenDevice->first, nameOf (chosenDevice->second));

        if (playing == chosen)
            text = {};
        else if (refused (*chosenDevice))
            text = "The audio device " + chosen + " does not open (" + refusal->reason + "). "
                 + (playing.isNotEmpty() ? "Velmora plays through " + playing + " meanwhile." : "Velmora plays as soon as it opens.");
        else if (playing.isNotEmpty())
            text = "The audio device " + chosen + " is not there. Velmora plays through " + playing + " until it comes.";
        else if (wentAway == chosen)
            text = "The audio device " + chosen + " went away. Velmora plays again as soon as it is back.";
        else
            text = "The audio device " + chosen + " is not there. Velmora plays as soon as it comes.";
    }
    else if (playing.isEmpty())
    {
        if (somethingChosen)
            text = "No audio device is chosen, so Velmora plays no sound.";
        else if (wentAway.isNotEmpty())
            text = "The audio device " + wentAway + " went away. Velmora plays again as soon as it is back.";
        else if (refusal.has_value())
            text = "The audio device " + refusal->device + " does not open (" + refusal->reason
                 + "). Velmora plays as soon as a device opens.";
        else
            text = "Velmora found no audio device to play through. It plays as soon as one comes.";
    }

    notice = text;
}
} // namespace standalone
