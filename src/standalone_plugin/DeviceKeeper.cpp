#include "standalone_plugin/DeviceKeeper.h"

namespace standalone
{
namespace
{
MidiInputWatch::Hooks midiHooks (const DeviceKeeper::Hooks& hooks, const ChosenDeviceSetup& chosen)
{
    MidiInputWatch::Hooks midi;
    midi.openInputs = hooks.openInputs;
    midi.offeredInputs = hooks.offeredInputs;
    midi.chosenInputs = [&chosen] { return chosen.chosenInputs(); };
    midi.heldOnScreen = hooks.heldOnScreen;
    return midi;
}
} // namespace

DeviceKeeper::DeviceKeeper (juce::AudioDeviceManager& devicesToKeep, RealtimeProcessorPlayer& player,
                            const juce::XmlElement* saved, Hooks hooksToUse)
    : devices (devicesToKeep),
      hooks (std::move (hooksToUse)),
      audioWatch (
          devices, [this] { return chosen.get(); }, hooks.openAsAtStart),
      midiWatch (devices, player, midiHooks (hooks, chosen))
{
    chosen.begin (saved);
    state.chosen = chosen.get() != nullptr ? std::make_shared<const juce::XmlElement> (*chosen.get()) : nullptr;

    devices.addChangeListener (this);
    look();
    startTimer (tickMs);
}

DeviceKeeper::~DeviceKeeper()
{
    cancelPendingUpdate();
    stopTimer();
    devices.removeChangeListener (this);
}

void DeviceKeeper::timerCallback()
{
    ++ticks;

    // Keys held are let go at once when their input stops; devices that
    // come and go are followed a little more slowly: on a system without
    // MIDI every question for its inputs ends in a complaint on the
    // terminal, and every scan of a sound system asks its server.
    const auto audio = ticks % (AudioDeviceWatch::lookIntervalMs / tickMs) == 0;
    const auto midi = midiWatch.holdsKeys() || ticks % MidiInputWatch::ticksPerDeviceLook == 0;

    if (audio || midi)
        lookAt (audio, midi);

    if (offeredFollowers > 0 && ticks % MidiInputWatch::ticksPerDeviceLook == 0)
        lookAtOfferedInputs();
}

void DeviceKeeper::lookAtOfferedInputs()
{
    offered = offeredInputs();
    publish();
}

void DeviceKeeper::followOfferedInputs (bool follow)
{
    offeredFollowers += follow ? 1 : -1;
    jassert (offeredFollowers >= 0);
}

void DeviceKeeper::lookAtChoice()
{
    handleUpdateNowIfNeeded();
    publish();
}

void DeviceKeeper::playerPicksAudio (bool typeBox)
{
    // The framework switches device types with a 1.5 s sleep on the message
    // thread (a frozen window) when a device is open: the type box's pick
    // comes here before the framework applies it, so the device closes first.
    if (typeBox)
        devices.closeAudioDevice();

    typePicked = typePicked || typeBox;
    triggerAsyncUpdate();
}

void DeviceKeeper::handleAsyncUpdate()
{
    const auto isOpen = [] (juce::AudioIODevice* device) { return device != nullptr && device->isOpen(); };

    const auto typeWasPicked = std::exchange (typePicked, false);

    if (typeWasPicked && ! isOpen (devices.getCurrentAudioDevice()))
        openDefaultOfCurrentType();

    // What the selector left open is the choice. With none open, the
    // player picked none when the manager's record (which the framework
    // writes for a pick that opens, or closes, a device) names none;
    // otherwise the pick did not open (the framework said why) and the
    // choice stays. A type whose devices do not open (none listed: its
    // server is away) chooses nothing either: "none" is picked in the
    // output box.
    if (auto* device = devices.getCurrentAudioDevice(); isOpen (device))
    {
        chosen.pickAudio (*ChosenDeviceSetup::describe (device->getTypeName(), devices.getAudioDeviceSetup(), device));
    }
    else if (! typeWasPicked)
    {
        if (const auto record = devices.createStateXml(); record != nullptr && ! ChosenDeviceSetup::audioDeviceOf (*record).has_value())
            chosen.pickAudio (*ChosenDeviceSetup::describe (devices.getCurrentAudioDeviceType(), {}, nullptr));
    }

    look();
}

void DeviceKeeper::openDefaultOfCurrentType()
{
    auto* type = devices.getCurrentDeviceTypeObject();

    if (type == nullptr)
        return;

    type->scanForDevices();
    const auto output = defaultOutputOf (*type);

    if (output.isEmpty())
        return;

    auto setup = devices.getAudioDeviceSetup();
    setup.outputDeviceName = output;
    setup.inputDeviceName = type->hasSeparateInputsAndOutputs() ? juce::String() : setup.outputDeviceName;
    setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
    devices.setAudioDeviceSetup (setup, true);
}

void DeviceKeeper::playerSwitchesInput (const juce::MidiDeviceInfo& input, bool on)
{
    // An input that does not open is not chosen: the list shows it off.
    devices.setMidiInputDeviceEnabled (input.identifier, on);

    if (! on || devices.isMidiInputDeviceEnabled (input.identifier))
        chosen.pickInput (input, on);

    publish();
}

void DeviceKeeper::lookAt (bool audio, bool midi)
{
    if (looking)
        return;

    const juce::ScopedValueSetter<bool> inLook (looking, true);

    // 1. The chosen inputs under the names the system offers them by (it
    //    is asked only when one is chosen).
    if (midi && ! chosen.chosenInputs().isEmpty())
        chosen.followOfferedInputs (offeredInputs());

    // 2., 3. The devices follow the choice; not the choice a pick that
    //    waits replaces.
    if (audio && ! isUpdatePending())
        audioWatch.look();

    if (midi)
        midiWatch.look();

    publish();
}

juce::Array<juce::MidiDeviceInfo> DeviceKeeper::offeredInputs() const
{
    return hooks.offeredInputs ? hooks.offeredInputs() : juce::MidiInput::getAvailableDevices();
}

void DeviceKeeper::publish()
{
    auto next = state;

    if (const auto* choice = chosen.get(); choice == nullptr)
        next.chosen = nullptr;
    else if (state.chosen == nullptr || ! state.chosen->isEquivalentTo (choice, false))
        next.chosen = std::make_shared<const juce::XmlElement> (*choice);

    auto* device = devices.getCurrentAudioDevice();
    const auto plays = playsNow (device);
    next.playing = plays ? describeDevice (device->getTypeName(), device->getName()) : juce::String();
    next.rate = plays ? device->getCurrentSampleRate() : 0.0;
    next.bufferSize = plays ? device->getCurrentBufferSizeSamples() : 0;
    next.notice = audioWatch.getNotice();
    next.offeredInputs = offered;

    if (next.sameChoice (state) && next.sameDevices (state))
        return;

    const auto before = std::exchange (state, std::move (next));
    listeners.call ([this, &before] (Listener& l) { l.deviceStateChanged (state, before); });
}
} // namespace standalone
