#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <optional>
#include <utility>

namespace standalone
{
/** Keeps an audio device playing while devices come, go and refuse to
    open, and says what plays and why nothing does.

    A device can stop by itself: a JACK server that quits (as it does when
    its settings change) closes the program's client, and the framework's
    device manager keeps the closed device as its current one, reporting
    0 Hz and no buffer sizes, and never opens it again. A listed device may
    refuse to open (an ALSA card another program holds); a start then falls
    back to the default device. And a type's list of devices stays as it was
    at its last scan. Nothing tells the message thread but a change message,
    so the device keeper (`DeviceKeeper`) has the watch look at every change
    the manager reports and `lookIntervalMs` apart:

    - a device the manager keeps that was open at an earlier look and is no
      longer open went away by itself; a look later it is closed (the
      settings panel then shows no device rather than a dead one);
    - while a device is open and does not play, nothing is opened: it is on
      its way out (a JACK device is stopped on its server's thread, which
      deleting it would end mid-way, and closed a moment later) or failing,
      and is judged at a later look;
    - the wanted device is the chosen set-up's (`ChosenSetup`); with nothing
      chosen, the device that went away, until another opens. While it is
      not the open one, its type is scanned again, and once it lists the
      device, the device is opened with that set-up (output, input, rate,
      buffer size, channels); the chosen set-up itself is not touched. While
      another device plays, or the wanted one refused before, it is first
      tried on a device of its own, so a fall-back that plays is closed only
      for a device that opens;
    - while nothing plays, and either nothing is chosen (and nothing went
      away) or the chosen device refuses, what a start opens
      (`OpenAsAtStart`) is opened, each time the devices the types list have
      changed, and once one of those that refused opens on a device of its
      own: a JACK server started after the program is played through, and
      a card another program let go of.
      A start falls back only to the default device of the chosen device's
      type; when that does not open either, the first device that opens, in
      the order the types and their lists give, plays;
    - while a device plays, a change of its buffer size or rate (a JACK
      server can change its buffer size while it runs) is announced as a
      change of the manager, so the settings panel shows what plays.

    After each look the notice (`getNotice`) says, in one line for the
    window and the terminal, why nothing plays (no device, the chosen one
    away or gone, refused with its reason, none chosen) or which fall-back
    plays in place of the chosen device; it is empty while the chosen
    device plays, or any device with nothing chosen.

    Everything happens on the message thread; the audio thread is not
    involved. Made after and destroyed before the device manager.
*/
class AudioDeviceWatch final
{
public:
    /** The chosen set-up, up to date with the manager (null: none chosen). */
    using ChosenSetup = std::function<const juce::XmlElement*()>;
    /** Opens the device a start opens with nothing chosen; the error text. */
    using OpenAsAtStart = std::function<juce::String()>;

    AudioDeviceWatch (juce::AudioDeviceManager& devices, ChosenSetup chosenSetup, OpenAsAtStart openAsAtStart);

    /** Empty while all plays as chosen; else what the player should know. */
    const juce::String& getNotice() const noexcept { return notice; }

    /** One look (the keeper's, on its ticks and the manager's changes). */
    void look();

    static constexpr int lookIntervalMs = 500;

private:
    /** A device type's name and a set-up of one of its devices. */
    using Device = std::pair<juce::String, juce::AudioDeviceManager::AudioDeviceSetup>;

    /** A listed device that would not open, and why. */
    struct Refusal
    {
        juce::String device; ///< "Fake (Busy)"
        juce::String reason;
        /** Tried again at each look while listed; not for one that opened
            and failed to start, which would play for a moment each time. */
        bool retry = true;
    };

    /** Whether the current device closed by itself since it was last seen open. */
    bool closedByItself (juce::AudioIODevice* device) const;
    /** Whether the current device is open but not playing, as it was at
        the previous look, with an error of its own (a device on its way
        out after its server quit has none). */
    bool failedToStart (juce::AudioIODevice* device);
    void noteSizes (juce::AudioIODevice& device);
    /** Opens `wanted` when its type lists it and it opens; notes a refusal. */
    void openWanted (const Device& wanted);
    /** Opens what a start opens, unless the devices listed are those of the
        last try and none of them opens yet. */
    void openAsAtStartOnNews (bool nothingChosen);
    /** Whether a listed output device opens, tried on a device of its own. */
    bool anyListedDeviceOpens() const;
    /** Opens the first listed device that opens, unless one plays. */
    void openAnyDevice();
    /** Whether the device opened and failed to start (not tried again). */
    bool givenUp (const juce::String& type, const juce::String& name) const;
    void closeIfGivenUp();
    /** Takes the device the manager holds now as the one seen last. */
    void noteCurrentDevice();
    void tell (const std::optional<Device>& chosenDevice, bool somethingChosen);
    bool refused (const Device& device) const;

    juce::AudioDeviceManager& devices;
    ChosenSetup chosenSetup;
    OpenAsAtStart openAsAtStart;

    juce::AudioIODevice* lastOpenDevice = nullptr;    ///< compared, never used
    juce::AudioIODevice* stoppedOpenDevice = nullptr; ///< open and not playing at the last look; compared, never used
    /** When the current device was first seen closed by itself; 0: it was not. */
    juce::uint32 goneSinceMs = 0;
    /** The device that went away, while no other has opened since: opened
        again when nothing is chosen (a player who never chose one). */
    std::optional<Device> lostDevice;
    /** "JACK (system)", the device that went away, while none opened since. */
    juce::String wentAway;
    std::optional<Refusal> refusal;
    /** The devices listed when a start's device was last tried. */
    std::optional<juce::String> listingTried;
    juce::String notice;
    int shownBufferSize = 0;
    double shownRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE (AudioDeviceWatch)
};
} // namespace standalone
