#pragma once

#include <array>
#include <atomic>
#include <optional>

#include <juce_audio_basics/juce_audio_basics.h>

namespace KRPluginCore
{
/** One keyboard event as a plain record: what crosses between the message
    thread and the audio thread instead of a `juce::MidiMessage`. */
struct NoteEvent
{
    enum class Kind : juce::uint8
    {
        noteOn,
        noteOff,
        allNotesOff
    };

    Kind kind = Kind::noteOn;
    juce::uint8 channel = 1;  ///< MIDI channel, 1..16
    juce::uint8 note = 0;     ///< 0..127; unused by allNotesOff
    juce::uint8 velocity = 0; ///< MIDI velocity, 0..127

    /** The raw MIDI bytes of the event (three for every kind). A note-on keeps
        a velocity of 0, which MIDI reads as a note-off, as the keyboard state
        would have sent it. */
    std::array<juce::uint8, 3> toBytes() const noexcept;

    /** The same event as a message. Three bytes live inside the message, so
        this never allocates. */
    juce::MidiMessage toMessage() const;

    /** Reads a note-on, note-off (a note-on of velocity 0 included) or
        all-notes-off controller from raw MIDI bytes; nothing for any other
        message. Reads the bytes in place rather than building a
        `juce::MidiMessage`, which would allocate for a long system-exclusive
        message. Any thread. */
    static std::optional<NoteEvent> fromBytes (const juce::uint8* data, int numBytes) noexcept;
};

/** A fixed-capacity single-producer/single-consumer queue of note events.

    `push` belongs to one thread and `pop`/`discardAll` to one other; neither
    locks, allocates or waits. A push into a full queue drops the event and
    counts it: the producer must never wait for the consumer. */
class NoteEventFifo
{
public:
    /** Room for capacity - 1 events (the framework's FIFO keeps one slot free). */
    static constexpr int capacity = 512;

    /** Producer: queues `event`; false (and the drop counted) when full. */
    bool push (const NoteEvent& event) noexcept;

    /** Consumer: takes the oldest event into `event`; false when empty. */
    bool pop (NoteEvent& event) noexcept;

    /** Consumer: the number of events ready to pop (more may arrive meanwhile). */
    int numReady() const noexcept { return fifo.getNumReady(); }

    /** Consumer: drops every queued event. */
    void discardAll() noexcept;

    /** Any thread: events dropped so far because the queue was full. */
    int droppedCount() const noexcept { return dropped.load (std::memory_order_relaxed); }

private:
    juce::AbstractFifo fifo { capacity };
    std::array<NoteEvent, capacity> events {};
    std::atomic<int> dropped { 0 };
};
} // namespace KRPluginCore
