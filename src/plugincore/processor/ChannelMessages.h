#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace KRPluginCore
{
/** MIDI's All Notes Off: the controller number whose message ends every held note. */
inline constexpr int allNotesOffController = 123;

/** True for a MIDI event the processor acts on at all: a channel message of at
    most three bytes. Everything the processor handles (notes, wheels,
    controllers, program changes) is one; system-exclusive data is not, and
    turning it into a juce::MidiMessage would allocate on the audio thread. */
inline bool isChannelMessage (const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes > 0 && event.numBytes <= 3;
}
} // namespace KRPluginCore
