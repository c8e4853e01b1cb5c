#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace standalone
{
/** The one record of the devices: what the player chose, what plays and
    why not. `DeviceKeeper` alone changes it (message thread); the window's
    strip, the settings panel, the settings file and the terminal read it.
    A copy is a snapshot: the chosen set-up is shared, never changed in
    place. */
struct DeviceState
{
    /** The chosen set-up as the settings keep it ("audioSetup": the audio
        device and the MIDI inputs); null while nothing is chosen. */
    std::shared_ptr<const juce::XmlElement> chosen;
    /** The audio device that plays, "JACK (system)"; empty while none does. */
    juce::String playing;
    double rate = 0.0;
    int bufferSize = 0;
    /** Empty while the chosen device plays (any, with nothing chosen); else
        one line: why nothing plays, or which fall-back plays in its place. */
    juce::String notice;
    /** The MIDI inputs the system offered when last asked (while the
        settings panel shows, every second). */
    juce::Array<juce::MidiDeviceInfo> offeredInputs;

    /** "Velmora plays through JACK (system), 48000 Hz, 256 samples per
        block.", or that it opened none. */
    juce::String playsLine() const;
    /** What the terminal says of a change from `before`, each once: a new
        notice, and what plays whenever that changed (the device, its rate
        or block size) or the notice went. */
    juce::StringArray terminalLinesSince (const DeviceState& before) const;

    /** Whether the chosen set-ups hold the same text. */
    bool sameChoice (const DeviceState& other) const;
    /** Whether all but the choice is the same: what plays, at which rate
        and size, the notice and the offered MIDI inputs. */
    bool sameDevices (const DeviceState& other) const;
};

/** "JACK (system)": an audio device as the player reads it. */
juce::String describeDevice (const juce::String& type, const juce::String& name);

/** Whether `device` plays: open, started, and no error since. A device may
    open and then fail to start (an ALSA device whose thread gave up), open
    but no longer playing. The record, and through it the strip and the
    terminal, and the watch's notice all judge a device by this alone. */
bool playsNow (juce::AudioIODevice* device);

/** The output device a start opens of `type`: its default, as it listed
    at its last scan; empty when it lists none. */
juce::String defaultOutputOf (juce::AudioIODeviceType& type);
} // namespace standalone
