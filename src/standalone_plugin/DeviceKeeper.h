#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include "standalone_plugin/AudioDeviceWatch.h"
#include "standalone_plugin/ChosenDeviceSetup.h"
#include "standalone_plugin/DeviceState.h"
#include "standalone_plugin/MidiInputWatch.h"

#include <functional>

namespace standalone
{
/** The one owner of the device state (`DeviceState`): the only piece that
    changes it, and the only one that follows the device manager.

    Devices change under the program (a JACK server quits or starts, a card
    another program holds is let go, a keyboard is plugged in) and by the
    player's hand (the settings panel asks the device manager for another
    device, none, or a MIDI input). The system tells of neither but through
    the manager's change messages, and of a device that comes not at all;
    so the keeper looks at every change the manager reports and every
    `tickMs`. One look, in this order:

    1. the player's choice: what changed in the manager's record of the
       chosen set-up since the keeper's previous look was the player's
       doing (the keeper's own opens do not touch that record), and
       `ChosenDeviceSetup` takes from it what the player chose;
    2. the audio devices (`AudioDeviceWatch`, every other tick and on each
       change): a device that closed by itself is closed, the chosen one is
       opened once it is there and opens, and with none chosen (or the chosen
       one refusing) what a start opens is opened once the devices change;
       it says why nothing plays;
    3. the MIDI inputs (`MidiInputWatch`, every tick while keys are down,
       every fourth otherwise, and on each change): the chosen inputs are
       opened and closed as their devices come and go, and the keys of an
       input that stopped are let go;
    4. the record is brought up to date, and the choice noted as the one
       the next look compares with. When it changed, the listeners hear of
       it: the holder writes a changed choice into the settings file and
       the notice into the window's strip, the terminal says what plays.

    Message thread only. Made after and destroyed before the device manager
    and the player.
*/
class DeviceKeeper final : private juce::ChangeListener,
                           private juce::Timer
{
public:
    struct Hooks
    {
        /** Opens the device a start opens with nothing chosen; the error text. */
        AudioDeviceWatch::OpenAsAtStart openAsAtStart;
        /** How many times an audio device has started so far. */
        std::function<int()> deviceStarts;
        /** The MIDI inputs the system offers; empty: the system's own. */
        std::function<juce::Array<juce::MidiDeviceInfo>()> offeredInputs;
        /** For the MIDI input watch (see there). */
        std::function<juce::StringArray()> openInputs;
        std::function<bool (int note)> heldOnScreen;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The record changed: `before` is how it was. */
        virtual void deviceStateChanged (const DeviceState& now, const DeviceState& before) = 0;
    };

    /** Starts from the set-up read from the settings (null: none chosen),
        with the devices as the start opened them. */
    DeviceKeeper (juce::AudioDeviceManager& devices, RealtimeProcessorPlayer& player,
                  const juce::XmlElement* saved, Hooks hooks);
    ~DeviceKeeper() override;

    const DeviceState& getState() const noexcept { return state; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** One whole look (all four steps), as a change message makes it. */
    void look() { lookAt (true, true); }

    /** Steps 1 and 4 only: the choice as the manager's record has it now
        (before the settings are written at a quit). */
    void lookAtChoice();

    /** The MIDI inputs the system offers, asked now. */
    juce::Array<juce::MidiDeviceInfo> offeredInputs() const;

    /** Asks the system for its MIDI inputs now and brings the record's
        offered inputs up to date. */
    void lookAtOfferedInputs();

    /** While one reader or more follows them (the settings panel, while it
        shows), the record's offered MIDI inputs are asked for every
        `ticksPerDeviceLook` ticks: the system tells nobody of a keyboard
        plugged in or out. */
    void followOfferedInputs (bool follow);

    static constexpr int tickMs = MidiInputWatch::lookIntervalMs;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { look(); }
    void timerCallback() override;

    void lookAt (bool audio, bool midi);
    ChosenDeviceSetup::Look lookAtDevices (const juce::XmlElement* reported) const;
    void publish();

    juce::AudioDeviceManager& devices;
    Hooks hooks;
    ChosenDeviceSetup chosen;
    AudioDeviceWatch audioWatch;
    MidiInputWatch midiWatch;
    DeviceState state;
    juce::ListenerList<Listener> listeners;
    int ticks = 0;
    bool looking = false;
    int offeredFollowers = 0;
    juce::Array<juce::MidiDeviceInfo> offered;

    JUCE_DECLARE_NON_COPYABLE (DeviceKeeper)
};
} // namespace standalone
