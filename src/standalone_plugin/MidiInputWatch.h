#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include "standalone_plugin/RealtimeProcessorPlayer.h"

#include <functional>

namespace standalone
{
/** Lets go of the notes of a MIDI input that stops delivering while keys are
    down on it, so that none of them sounds on and their keys go up; the
    notes of the other inputs and of the on-screen keys play on.

    An input stops delivering when the settings panel switches it off (or
    anything else has the device manager close it) or when its device goes
    away. Each road passes `releaseNotesOfStoppedInputs`: it runs whenever
    the device manager reports a change (an input switched on or off, a new
    audio system or device) and, while some input holds keys, four times a
    second, since a device that goes away is not reported (the device
    manager keeps its input open, and the input merely falls silent).

    An input delivers while the device manager has it open and its device is
    among the MIDI inputs the system offers. Tests hand in their own inputs.

    Message thread only; made after and destroyed before the device manager
    and the player it is given.
*/
class MidiInputWatch final : private juce::ChangeListener,
                             private juce::Timer
{
public:
    /** The identifiers of the inputs that deliver now. */
    using OpenInputs = std::function<juce::StringArray()>;

    /** @param openInputs  empty: `openInputsOf (devices)` */
    MidiInputWatch (juce::AudioDeviceManager& devices, RealtimeProcessorPlayer& player, OpenInputs openInputs = {});
    ~MidiInputWatch() override;

    /** Lets go of the keys held on every input that no longer delivers. */
    void releaseNotesOfStoppedInputs();

    /** The inputs `manager` has open whose device the system still offers. */
    static juce::StringArray openInputsOf (juce::AudioDeviceManager& manager);

    /** How often the watch looks for inputs gone silent while keys are held. */
    static constexpr int lookIntervalMs = 250;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { releaseNotesOfStoppedInputs(); }
    void timerCallback() override { releaseNotesOfStoppedInputs(); }

    juce::AudioDeviceManager& devices;
    RealtimeProcessorPlayer& player;
    OpenInputs openInputs;

    JUCE_DECLARE_NON_COPYABLE (MidiInputWatch)
};
}
