#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <optional>
#include <utility>

namespace standalone
{
/** Keeps the chosen audio device playing while it comes and goes.

    A device can stop by itself: a JACK server that quits (as it does when
    its settings change) closes the program's client, and the framework's
    device manager keeps the closed device as its current one, reporting
    0 Hz and no buffer sizes, and never opens it again. Nothing tells the
    message thread but a change message, so the watch looks at every change
    the manager reports and `lookIntervalMs` apart:

    - a device the manager keeps that was open at an earlier look and is no
      longer open went away by itself: `onGone` names it, and a look later
      it is closed (the settings panel then shows no device rather than a
      dead one);
    - while the device of the chosen set-up (`ChosenSetup`; without one, the
      device that went away) is not the open one, its device type is
      scanned again, and once it lists the device, the device is opened with
      that set-up (output, input, rate, buffer size, channels) and `onBack`
      is told; the chosen set-up itself is not touched;
    - while a device plays, a change of its buffer size or rate (a JACK
      server can change its buffer size while it runs) is announced as a
      change of the manager, so the settings panel shows what plays.

    Everything happens on the message thread; the audio thread is not
    involved. Made after and destroyed before the device manager.
*/
class AudioDeviceWatch final : private juce::ChangeListener,
                               private juce::Timer
{
public:
    /** The chosen set-up, up to date with the manager (null: none chosen). */
    using ChosenSetup = std::function<const juce::XmlElement*()>;

    AudioDeviceWatch (juce::AudioDeviceManager& devices, ChosenSetup chosenSetup);
    ~AudioDeviceWatch() override;

    /** A device that played went away; its type and name, "JACK (system)". */
    std::function<void (const juce::String& device)> onGone;
    /** The chosen device was opened again. */
    std::function<void()> onBack;

    /** One look, as the timer and the change messages make it. */
    void look();

    static constexpr int lookIntervalMs = 500;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { look(); }
    void timerCallback() override { look(); }

    /** A device type's name and a set-up of one of its devices. */
    using Device = std::pair<juce::String, juce::AudioDeviceManager::AudioDeviceSetup>;

    /** Whether the current device closed by itself since it was last seen open. */
    bool closedByItself (juce::AudioIODevice* device) const;
    void noteSizes (juce::AudioIODevice& device);
    /** Opens `wanted` if its type lists it now; whether it is open. */
    bool openDevice (const Device& wanted);

    juce::AudioDeviceManager& devices;
    ChosenSetup chosenSetup;

    juce::AudioIODevice* lastOpenDevice = nullptr; ///< compared, never used
    /** When the current device was first seen closed by itself; 0: it was not. */
    juce::uint32 goneSinceMs = 0;
    /** The device that went away, while no other has opened since: opened
        again when nothing is chosen (a player who never chose one). */
    std::optional<Device> lostDevice;
    int shownBufferSize = 0;
    double shownRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE (AudioDeviceWatch)
};
} // namespace standalone
