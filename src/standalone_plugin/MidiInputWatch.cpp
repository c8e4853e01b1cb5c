#include "standalone_plugin/MidiInputWatch.h"

namespace standalone
{
MidiInputWatch::MidiInputWatch (juce::AudioDeviceManager& devicesToWatch, RealtimeProcessorPlayer& playerToRelease,
                                OpenInputs inputs)
    : devices (devicesToWatch),
      player (playerToRelease),
      openInputs (inputs ? std::move (inputs) : OpenInputs ([this] { return openInputsOf (devices); }))
{
    devices.addChangeListener (this);
    startTimer (lookIntervalMs);
}

MidiInputWatch::~MidiInputWatch()
{
    stopTimer();
    devices.removeChangeListener (this);
}

void MidiInputWatch::releaseNotesOfStoppedInputs()
{
    // Without a key down there is nothing to let go, and the system is not
    // asked for its inputs.
    if (! player.inputsHoldNotes())
        return;

    const auto open = openInputs();
    player.releaseNotesOfInputs ([&open] (const juce::String& input) { return open.contains (input); });
}

juce::StringArray MidiInputWatch::openInputsOf (juce::AudioDeviceManager& manager)
{
    juce::StringArray open;

    for (const auto& device : juce::MidiInput::getAvailableDevices())
        if (manager.isMidiInputDeviceEnabled (device.identifier))
            open.add (device.identifier);

    return open;
}
}
