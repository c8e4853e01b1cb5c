#pragma once

#include <array>
#include <cstdint>

/** The note events of the coming engine block and the current state of every key.

    At most one event per key is kept until the next engine block: a second
    event for the same key replaces the first and, when the key was released in
    between, is marked as a retrigger, so the allocator releases the note's
    voices before it starts the note again. The key states persist across
    blocks; `heldKeyCount` drives the engine's shared filter envelopes.

    A queue is also the "origin" that every voice it started remembers.

    Thread: audio thread only. The engine fills it from its lock-free command
    inbox at the start of an engine block; the voice allocator then applies the
    events and the engine empties the event list with `clearEvents`. Nothing
    here allocates, locks or throws.
*/
class NoteQueue
{
public:
    static constexpr int numKeys = 128;

    struct NoteEvent
    {
        std::int8_t note = 0;      ///< 0..127
        std::int8_t gate = 0;      ///< 1 note-on, 0 note-off
        std::int8_t velocity = 0;  ///< of a note-on; 0 for a note-off
        std::int8_t retrigger = 0; ///< 1 when the key was released earlier in this block
    };

    struct KeyState
    {
        std::int8_t gate = 0;     ///< 1 while the key is held
        std::int8_t velocity = 0; ///< of the note-on that pressed it; 0 when released
    };

    /** Presses key `note` (0..127; anything else is ignored) with `velocity`. */
    void noteOn (int note, int velocity) noexcept;

    /** Releases key `note`. A note-off for a key that is not held is ignored. */
    void noteOff (int note) noexcept;

    /** Drops the block's events; the key states stay. */
    void clearEvents() noexcept { count = 0; }

    /** No events, every key up. */
    void clear() noexcept;

    // clang-format off
    int getCount() const noexcept                      { return count; }
    const NoteEvent& getEvent (int i) const noexcept   { return events[static_cast<std::size_t> (i)]; }
    const KeyState& getKeyState (int note) const noexcept { return keyStates[static_cast<std::size_t> (note)]; }
    int getHeldKeyCount() const noexcept               { return heldKeyCount; }
    // clang-format on

    static constexpr bool isValidNote (int note) noexcept { return note >= 0 && note < numKeys; }

private:
    /** The slot of `note`'s event in this block, appended when there is none,
        with the retrigger flag its replacement must carry. */
    int slotFor (int note, std::int8_t& retrigger) noexcept;

    int count = 0;
    std::array<NoteEvent, numKeys> events {};
    std::array<KeyState, numKeys> keyStates {};
    int heldKeyCount = 0;
};
