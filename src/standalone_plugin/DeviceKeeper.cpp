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
    const auto reported = devices.createStateXml();
    chosen.begin (saved, lookAtDevices (reported.get()));
    state.chosen = chosen.get() != nullptr ? std::make_shared<const juce::XmlElement> (*chosen.get()) : nullptr;

    // A listener there before the devices opened would have taken the
    // manager's own start for a choice.
    devices.addChangeListener (this);
    look();
    startTimer (tickMs);
}

DeviceKeeper::~DeviceKeeper()
{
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
    lookAt (false, false);
}

void DeviceKeeper::lookAt (bool audio, bool midi)
{
    if (looking)
        return;

    const juce::ScopedValueSetter<bool> inLook (looking, true);

    // 1. What changed in the manager's record since the previous look is
    //    the player's: the steps below never choose.
    {
        const auto reported = devices.createStateXml();
        chosen.update (lookAtDevices (reported.get()));
    }

    // 2., 3. The devices follow the choice.
    if (audio)
        audioWatch.look();

    if (midi)
        midiWatch.look();

    // 4. What the steps did is the keeper's own, not a choice: the next
    //    look compares with the devices as they are now.
    {
        const auto reported = devices.createStateXml();
        chosen.settle (lookAtDevices (reported.get()));
    }

    publish();
}

ChosenDeviceSetup::Look DeviceKeeper::lookAtDevices (const juce::XmlElement* reported) const
{
    ChosenDeviceSetup::Look now;
    now.reported = reported;
    now.deviceStarts = hooks.deviceStarts ? hooks.deviceStarts() : 0;

    // The system is asked for its MIDI inputs only when one is chosen.
    if (! chosen.chosenInputs().isEmpty() || (reported != nullptr && reported->getChildByName ("MIDIINPUT") != nullptr))
        now.offeredInputs = offeredInputs();

    if (auto* device = devices.getCurrentAudioDevice(); playsNow (device))
    {
        now.playingType = device->getTypeName();
        now.playingDevice = device->getName();
    }

    for (const auto& input : now.offeredInputs)
        if (devices.isMidiInputDeviceEnabled (input.identifier))
            now.openInputs.add (input.identifier);

    return now;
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
