#pragma once

#include <array>

#include <juce_audio_basics/juce_audio_basics.h>

namespace KRPluginCore
{
/** One on-screen key event as a plain record: what crosses from the message
    thread to the audio thread instead of a `juce::MidiMessage`. */
struct NoteEvent
{
    enum class Kind : juce::uint8
    {
        noteOn,
        noteOff
    };

    Kind kind = Kind::noteOn;
    juce::uint8 channel = 1;  ///< MIDI channel, 1..16
    juce::uint8 note = 0;     ///< 0..127
    juce::uint8 velocity = 0; ///< MIDI velocity, 0..127

    /** The raw MIDI bytes of the event. A note-on keeps a velocity of 0, which
        MIDI reads as a note-off, as the keyboard state would have sent it. */
    std::array<juce::uint8, 3> toBytes() const noexcept;
};

/** A fixed-capacity single-producer/single-consumer queue of note events.

    `push` belongs to one thread and `pop`/`discardAll` to one other; neither
    locks, allocates or waits. A push into a full queue fails at once: the
    producer must never wait for the consumer (KeptReleases says what to do
    with the event then). */
class NoteEventFifo
{
public:
    /** Room for capacity - 1 events (the framework's FIFO keeps one slot free). */
    static constexpr int capacity = 512;

    /** Producer: queues `event`; false, with nothing queued, when full. */
    bool push (const NoteEvent& event) noexcept;

    /** Consumer: takes the oldest event into `event`; false when empty. */
    bool pop (NoteEvent& event) noexcept;

    /** Consumer: the number of events ready to pop (more may arrive meanwhile). */
    int numReady() const noexcept { return fifo.getNumReady(); }

    /** Consumer: drops every queued event. */
    void discardAll() noexcept;

private:
    juce::AbstractFifo fifo { capacity };
    std::array<NoteEvent, capacity> events {};
};
} // namespace KRPluginCore
