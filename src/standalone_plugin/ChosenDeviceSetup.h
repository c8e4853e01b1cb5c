#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <optional>

namespace standalone
{
/** The device set-up the player chose, as the settings file keeps it
    ("audioSetup"): the audio device (type, output, input, rate, buffer size,
    channels: the attributes of the "DEVICESETUP" element) and the MIDI
    inputs (its "MIDIINPUT" children, each a name and an identifier).

    The device manager's own record of the choice (`createStateXml`) is
    rewritten whenever a MIDI input is switched on or off, from whatever
    device is open then: a fall-back, or none while the chosen device is
    away. And it names only the MIDI inputs the system offers, so a keyboard
    unplugged at the start is forgotten. Every look here (`update`, on each
    change the manager reports and before each save) takes from the
    manager's record only what the player chose:

    - its audio device, when it has changed since the previous look and
      either the chosen device played then (the player chose another one,
      or none, in the settings panel) or the device it names has started
      since then and plays (chosen in the panel); and whenever nothing was
      chosen before (but a record naming no device, taken while nothing
      played, chooses no audio device at all, not "none": it was rewritten
      for a MIDI input). Otherwise the chosen audio device stays, so a
      device away is never replaced by a fall-back or by none, nor by what
      the record said while it was away once it is back;
    - its MIDI inputs, and besides them every chosen input the system does
      not offer now (away) or that was not open at the previous look either
      (back, and not yet opened again). A chosen input the system offers is
      dropped only when it was open at the previous look and is not now: the
      player switched it off.

    Message thread only.
*/
class ChosenDeviceSetup
{
public:
    /** What the devices are doing at one look. */
    struct Look
    {
        /** The device manager's record (`createStateXml`); may be null. */
        const juce::XmlElement* reported = nullptr;
        /** The device type and name of the audio device that plays; empty
            when none does. */
        juce::String playingType, playingDevice;
        /** How many times an audio device has started so far. */
        int deviceStarts = 0;
        /** The MIDI inputs the system offers. */
        juce::Array<juce::MidiDeviceInfo> offeredInputs;
        /** The identifiers of the MIDI inputs the manager has open. */
        juce::StringArray openInputs;
    };

    /** Starts from the set-up read from the settings (null: none chosen). */
    void begin (const juce::XmlElement* saved, const Look& now);

    /** Takes the player's choices from `now` (see the class comment). */
    void update (const Look& now);

    /** Notes `now` as the look the next `update` compares with, taking
        nothing from it: what the devices did since the previous `update`
        was not the player's doing. */
    void settle (const Look& now) { remember (now); }

    /** The chosen set-up; null when nothing was chosen. */
    const juce::XmlElement* get() const noexcept { return chosen.get(); }

    /** The audio device of a chosen set-up, as the device manager opens it
        (the reading the manager gives the same document at a start): its
        type name and set-up; nothing when it names no device. */
    static std::optional<std::pair<juce::String, juce::AudioDeviceManager::AudioDeviceSetup>>
        audioDeviceOf (const juce::XmlElement& setup);

    /** The chosen MIDI inputs (name and identifier; the identifier may be
        empty, as a hand-written file may have it). */
    juce::Array<juce::MidiDeviceInfo> chosenInputs() const;

    /** Whether `input` (as chosen) is among `devices`: by identifier, or by
        name where the chosen identifier is not offered (a device back under
        another identifier, or a file that names only the device). */
    static const juce::MidiDeviceInfo* findIn (const juce::Array<juce::MidiDeviceInfo>& devices,
                                               const juce::MidiDeviceInfo& input);

private:
    bool chosenDevicePlays (const Look& now) const;
    void remember (const Look& now);

    std::unique_ptr<juce::XmlElement> chosen;

    // The previous look.
    std::unique_ptr<juce::XmlElement> reportedAudioBefore;
    bool chosenDevicePlayed = false;
    bool somethingPlayed = false;
    int deviceStartsSeen = 0;
    juce::StringArray openBefore;
};
} // namespace standalone
