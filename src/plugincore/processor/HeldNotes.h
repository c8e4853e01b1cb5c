#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace KRPluginCore
{
/** The note numbers (0..127) the dispatcher has forwarded a note-on for and no
    note-off since; the channel is not part of the key. Each held note also
    remembers the MIDI channel of its latest note-on, for the on-screen keys.

    A fixed bit set rather than a hash set: it is filled on the audio thread,
    where nothing may allocate. Audio thread only. */
class HeldNotes
{
public:
    static constexpr int numNotes = 128;

    /** `channel` is the MIDI channel, 1..16, of the note-on. */
    void insert (int note, int channel = 1) noexcept
    {
        if (! isValid (note))
            return;

        notes.set (static_cast<size_t> (note));
        channels[static_cast<size_t> (note)] = static_cast<std::uint8_t> (channel >= 1 && channel <= 16 ? channel : 1);
    }

    void erase (int note) noexcept
    {
        if (isValid (note))
            notes.reset (static_cast<size_t> (note));
    }

    bool contains (int note) const noexcept { return isValid (note) && notes.test (static_cast<size_t> (note)); }

    /** The MIDI channel (1..16) of a held note's latest note-on; 0 when the note is not held. */
    int channelOf (int note) const noexcept { return contains (note) ? channels[static_cast<size_t> (note)] : 0; }
    bool empty() const noexcept { return notes.none(); }
    int size() const noexcept { return static_cast<int> (notes.count()); }
    void clear() noexcept { notes.reset(); }

    /** Calls `visit (note)` for every held note, lowest first. */
    template <typename Visitor>
    void forEach (Visitor&& visit) const
    {
        for (int note = 0; note < numNotes; ++note)
            if (notes.test (static_cast<size_t> (note)))
                visit (note);
    }

private:
    static constexpr bool isValid (int note) noexcept { return note >= 0 && note < numNotes; }

    std::bitset<numNotes> notes;
    std::array<std::uint8_t, numNotes> channels {};
};
} // namespace KRPluginCore
