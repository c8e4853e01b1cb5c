#include "standalone_plugin/MidiInputWatch.h"

#include "standalone_plugin/ChosenDeviceSetup.h"

namespace standalone
{
MidiInputWatch::MidiInputWatch (juce::AudioDeviceManager& devicesToWatch, RealtimeProcessorPlayer& playerToRelease, Hooks hooksToUse)
    : devices (devicesToWatch),
      player (playerToRelease),
      hooks (std::move (hooksToUse))
{
}

void MidiInputWatch::look()
{
    const auto chosen = hooks.chosenInputs ? hooks.chosenInputs() : juce::Array<juce::MidiDeviceInfo>();

    // Without a chosen input or a key down there is nothing to do, and the
    // system is not asked for its inputs.
    if (chosen.isEmpty() && ! player.inputsHoldNotes())
        return;

    const auto offered = hooks.offeredInputs ? hooks.offeredInputs() : juce::MidiInput::getAvailableDevices();

    // Closed before the notes are let go, opened after: the keys an input
    // held before it went away are let go before it delivers again.
    const auto isOffered = [&offered] (const juce::String& identifier) {
        return std::any_of (offered.begin(), offered.end(), [&identifier] (const auto& d) { return d.identifier == identifier; });
    };

    for (const auto& input : chosen)
        if (input.identifier.isNotEmpty() && devices.isMidiInputDeviceEnabled (input.identifier) && ! isOffered (input.identifier))
            devices.setMidiInputDeviceEnabled (input.identifier, false);

    if (player.inputsHoldNotes())
    {
        const auto open = hooks.openInputs ? hooks.openInputs() : openInputsOf (offered);
        player.releaseNotesOfInputs ([&open] (const juce::String& input) { return open.contains (input); },
                                     hooks.heldOnScreen);
    }

    for (const auto& input : chosen)
        if (const auto* device = ChosenDeviceSetup::findIn (offered, input);
            device != nullptr && ! devices.isMidiInputDeviceEnabled (device->identifier))
            devices.setMidiInputDeviceEnabled (device->identifier, true);
}

juce::StringArray MidiInputWatch::openInputsOf (const juce::Array<juce::MidiDeviceInfo>& offered) const
{
    juce::StringArray open;

    for (const auto& device : offered)
        if (devices.isMidiInputDeviceEnabled (device.identifier))
            open.add (device.identifier);

    return open;
}
} // namespace standalone
