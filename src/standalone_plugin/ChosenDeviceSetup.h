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

    It changes only where the player picks: an audio set-up in the settings
    panel (`pickAudio`, with the set-up the device manager holds once it
    has applied the pick) and a MIDI input switched on or off (`pickInput`).
    Nothing is inferred from the device manager's own record of the choice
    (`createStateXml`), which the framework rewrites from whatever device is
    open whenever a MIDI input is switched on or off.

    A chosen MIDI input stays chosen while the system does not offer it
    (away); one the system offers again under another identifier, or one a
    hand-written file names without an identifier, is kept under the name
    and identifier it has now (`followOfferedInputs`).

    Message thread only.
*/
class ChosenDeviceSetup
{
public:
    /** Starts from the set-up read from the settings (null: none chosen). */
    void begin (const juce::XmlElement* saved);

    /** The player picked an audio set-up: `audio`'s attributes (a
        "DEVICESETUP" element, as `describe` writes it) replace the chosen
        audio device; the chosen MIDI inputs stay. */
    void pickAudio (const juce::XmlElement& audio);

    /** The player switched `input` on (chosen) or off (no longer chosen). */
    void pickInput (const juce::MidiDeviceInfo& input, bool on);

    /** Each chosen input among `offered` takes the name and identifier it
        has there. */
    void followOfferedInputs (const juce::Array<juce::MidiDeviceInfo>& offered);

    /** The chosen set-up; null when nothing was chosen. */
    const juce::XmlElement* get() const noexcept { return chosen.get(); }

    /** The audio device of a chosen set-up, as the device manager opens it
        (the reading the manager gives the same document at a start): its
        type name and set-up; nothing when it names no device. */
    static std::optional<std::pair<juce::String, juce::AudioDeviceManager::AudioDeviceSetup>>
        audioDeviceOf (const juce::XmlElement& setup);

    /** The audio set-up the manager holds, written as the manager writes
        its record: the type, the device names (empty: none), and of `open`
        (the device open now, or null) its rate, a buffer size other than
        its default, and the channels where they are not the defaults. */
    static std::unique_ptr<juce::XmlElement> describe (const juce::String& type,
                                                       const juce::AudioDeviceManager::AudioDeviceSetup& setup,
                                                       juce::AudioIODevice* open);

    /** The chosen MIDI inputs (name and identifier; the identifier may be
        empty, as a hand-written file may have it). */
    juce::Array<juce::MidiDeviceInfo> chosenInputs() const;

    /** Whether `input` (as chosen) is among `devices`: by identifier, or by
        name where the chosen identifier is not offered (a device back under
        another identifier, or a file that names only the device). */
    static const juce::MidiDeviceInfo* findIn (const juce::Array<juce::MidiDeviceInfo>& devices,
                                               const juce::MidiDeviceInfo& input);

private:
    void setInputs (const juce::Array<juce::MidiDeviceInfo>& inputs);

    std::unique_ptr<juce::XmlElement> chosen;
};
} // namespace standalone
