#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

namespace standalone
{
/** The holder's audio device manager. On Linux the sound goes through JACK
    when a JACK server runs and through ALSA otherwise: JACK is put first in
    the list of device types, and since a JACK type without a running server
    lists no devices, the manager's own choice ("the first type that has
    devices") then falls to ALSA. JACK is never started by the program,
    and the JACK library's complaints about a missing server are kept off
    the terminal. A JACK device whose server quit is never deleted
    (`KeptDeviceType`).

    Tests hand in their own device types instead of the system's, so that
    no hardware or sound server is touched; a type of theirs named "JACK"
    is put first and kept in the same way.
*/
class StandaloneDeviceManager final : public juce::AudioDeviceManager
{
public:
    /** Fills the list with the device types to offer; called once, at the
        manager's first device scan, on the message thread. */
    using DeviceTypeFactory = std::function<void (juce::OwnedArray<juce::AudioIODeviceType>&)>;

    /** An empty factory means the system's device types. */
    explicit StandaloneDeviceManager (DeviceTypeFactory factory = {}) : deviceTypeFactory (std::move (factory)) {}

protected:
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override;

private:
    DeviceTypeFactory deviceTypeFactory;
};

}
