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
    player's hand. The player's picks come here where they are made: the
    settings panel tells the keeper as the player picks an audio set-up
    (`playerPicksAudio`, taken once the framework's selector has applied
    it), and its MIDI input list switches inputs through the keeper
    (`playerSwitchesInput`). `ChosenDeviceSetup` keeps what was picked.

    The system tells of its changes only through the manager's change
    messages, and of a device that comes not at all; so the keeper looks at
    every change the manager reports and every `tickMs`. One look, in this
    order:

    1. the chosen MIDI inputs take the names and identifiers the system
       offers them under now;
    2. the audio devices (`AudioDeviceWatch`, every other tick and on each
       change; not while a pick waits to be taken): a device that closed by
       itself is closed, the chosen one is opened once it is there and
       opens, and with none chosen (or the chosen one refusing) what a start
       opens is opened once the devices change; it says why nothing plays;
    3. the MIDI inputs (`MidiInputWatch`, every tick while keys are down,
       every fourth otherwise, and on each change): the chosen inputs are
       opened and closed as their devices come and go, and the keys of an
       input that stopped are let go;
    4. the record is brought up to date. When it changed, the listeners
       hear of it: the holder writes a changed choice into the settings file
       and the notice into the window's strip, the terminal says what plays.

    Message thread only. Made after and destroyed before the device manager
    and the player.
*/
class DeviceKeeper final : private juce::ChangeListener,
                           private juce::Timer,
                           private juce::AsyncUpdater
{
public:
    struct Hooks
    {
        /** Opens the device a start opens with nothing chosen; the error text. */
        AudioDeviceWatch::OpenAsAtStart openAsAtStart;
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

    /** The player is picking an audio set-up in the settings panel (called
        as a box of the selector changes, before the framework applies it):
        once the framework has, the device manager's set-up is the choice
        (the device open then, or none when the player picked none). A pick
        of the device type (`typePicked`) that opens no device (the type's
        last set-up names none: it was not opened in this run) opens the
        type's default device, as a start would (a type none of whose
        devices opens, such as JACK while its server is away, leaves the
        choice as it was); the device that plays is closed at once then,
        before the framework switches types. */
    void playerPicksAudio (bool typePicked);

    /** The player switches a MIDI input on or off; one switched on is
        chosen once it opens. */
    void playerSwitchesInput (const juce::MidiDeviceInfo& input, bool on);

    /** Takes a pick that waits, and brings the record up to date (before
        the settings are written at a quit). */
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
    /** Takes the player's audio pick, once the framework has applied it. */
    void handleAsyncUpdate() override;
    void openDefaultOfCurrentType();

    void lookAt (bool audio, bool midi);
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
    bool typePicked = false;
    int offeredFollowers = 0;
    juce::Array<juce::MidiDeviceInfo> offered;

    JUCE_DECLARE_NON_COPYABLE (DeviceKeeper)
};
} // namespace standalone
