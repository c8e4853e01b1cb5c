#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include "standalone_plugin/RealtimeProcessorPlayer.h"

#include <functional>

namespace standalone
{
/** Follows the MIDI inputs as their devices come and go.

    - It opens the chosen inputs (`Hooks::chosenInputs`) the system offers
      and the device manager does not have open: a keyboard plugged in
      after the start, or back after it went away. One the system no longer
      offers is closed: the manager would keep it open, the device gone, and
      it would never deliver again, even once the device is back.
    - It lets go of the notes of an input that stops delivering while keys
      are down on it, so that none of them sounds on and their keys go up.
      The notes of the other inputs and of the on-screen keys play on: the
      processor plays one note per key, so a key the stopped input holds
      that another input holds too (on any channel) or that is held on
      screen (`Hooks::heldOnScreen`) is not let go; its other holder's
      release ends it.

    An input stops delivering when the settings panel switches it off (or
    anything else has the device manager close it) or when its device goes
    away. The device keeper (`DeviceKeeper`) has the watch look whenever the
    device manager reports a change (an input switched on or off, a new
    audio system or device), and since a device that comes or goes is not
    reported, every `lookIntervalMs` while keys are down (`holdsKeys`) and
    every `ticksPerDeviceLook` intervals otherwise; with no input chosen and
    no key down, the system is not asked.

    An input delivers while the device manager has it open and its device is
    among the MIDI inputs the system offers. Tests hand in their own inputs.

    Message thread only; made after and destroyed before the device manager
    and the player it is given.
*/
class MidiInputWatch final
{
public:
    struct Hooks
    {
        /** The identifiers of the inputs that deliver now; empty: those
            the manager has open that the system offers. */
        std::function<juce::StringArray()> openInputs;
        /** The inputs the system offers; empty: the system's. */
        std::function<juce::Array<juce::MidiDeviceInfo>()> offeredInputs;
        /** The inputs the player chose; empty: none is opened or closed. */
        std::function<juce::Array<juce::MidiDeviceInfo>()> chosenInputs;
        /** Whether a note's key is held on screen; empty: none is. */
        std::function<bool (int note)> heldOnScreen;
    };

    MidiInputWatch (juce::AudioDeviceManager& devices, RealtimeProcessorPlayer& player, Hooks hooks = {});

    /** One look: opens and closes the chosen inputs, then lets go of the keys
        held on every input that no longer delivers. */
    void look();

    /** Whether an input holds keys down (then the watch looks every interval). */
    bool holdsKeys() const { return player.inputsHoldNotes(); }

    /** How often the watch looks while keys are down. */
    static constexpr int lookIntervalMs = 250;
    static constexpr int ticksPerDeviceLook = 4;

private:
    void followChosenInputs (const juce::Array<juce::MidiDeviceInfo>& chosen, const juce::Array<juce::MidiDeviceInfo>& offered);
    juce::StringArray openInputsOf (const juce::Array<juce::MidiDeviceInfo>& offered) const;

    juce::AudioDeviceManager& devices;
    RealtimeProcessorPlayer& player;
    Hooks hooks;

    JUCE_DECLARE_NON_COPYABLE (MidiInputWatch)
};
} // namespace standalone
