#pragma once

#include <bitset>

namespace KRPluginCore
{
/** The note numbers (0..127) the dispatcher has forwarded a note-on for and no
    note-off since; the channel is not part of the key.

    A fixed bit set rather than a hash set: it is filled on the audio thread,
    where nothing may allocate. Audio thread only. */
class HeldNotes
{
public:
    static constexpr int numNotes = 128;

    void insert (int note) noexcept
    {
        if (isValid (note))
            notes.set (static_cast<size_t> (note));
    }

    void erase (int note) noexcept
    {
        if (isValid (note))
            notes.reset (static_cast<size_t> (note));
    }

    bool contains (int note) const noexcept { return isValid (note) && notes.test (static_cast<size_t> (note)); }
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
};
} // namespace KRPluginCore
