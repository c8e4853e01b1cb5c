#pragma once

#include <array>
#include <cstdint>

/** The note events of the coming engine block and the current state of every key.

    At most one event per key is kept until the next engine block: a second
    event for the same key replaces the first and, when the key was released in
    between, is marked as a retrigger, so the allocator releases the note's
    voices before it starts the note again.

    Every note that starts sounds for at least one block: a note-off for a
    key whose note-on is among this block's events waits for the next block
    (and so does whatever that key does after it), so a note released
    however soon after its note-on - in the same host block, at the same
    sample - still starts its voices and releases them one block later. Only
    a key's second note within one block merges with what waits, as above.

    The key states are those of the block about to be rendered: a key whose
    release waits counts as held until that release is applied. They persist
    across blocks; `heldKeyCount` drives the engine's shared filter envelopes.

    A queue is also the "origin" that every voice it started remembers.

    Thread: audio thread only. The engine fills it from its lock-free command
    inbox at the start of an engine block; the voice allocator then applies the
    events and the engine moves on to the next block with `clearEvents`.
    Nothing here allocates, locks or throws.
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

    /** Releases every key within this block, none waiting for the next: a
        note whose note-on is among this block's events does not start. */
    void releaseAllNow() noexcept;

    /** The block's events were applied: the events that wait become the
        next block's. */
    void clearEvents() noexcept
    {
        current.count = 0;
        if (waiting.count != 0)
            takeWaitingEvents();
    }

    /** No events, every key up. */
    void clear() noexcept;

    // clang-format off
    int getCount() const noexcept                      { return current.count; }
    const NoteEvent& getEvent (int i) const noexcept   { return current.events[static_cast<std::size_t> (i)]; }
    const KeyState& getKeyState (int note) const noexcept { return keyStates[static_cast<std::size_t> (note)]; }
    int getHeldKeyCount() const noexcept               { return heldKeyCount; }
    // clang-format on

    static constexpr bool isValidNote (int note) noexcept { return note >= 0 && note < numKeys; }

private:
    /** One block's events, one per key, in the order their keys were first touched. */
    struct Events
    {
        /** Records an event for `note`, in place of the key's earlier one. */
        void put (int note, int gate, int velocity) noexcept;

        /** The key's event, or nullptr. */
        const NoteEvent* find (int note) const noexcept;

        int count = 0;
        std::array<NoteEvent, numKeys> events {};
    };

    void takeWaitingEvents() noexcept;
    void press (int note, int velocity) noexcept;
    void release (int note) noexcept;

    Events current; ///< applied at the coming block
    Events waiting; ///< applied at the block after it
    std::array<KeyState, numKeys> keyStates {};
    int heldKeyCount = 0;
};
