#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

namespace standalone
{
/** The keys each MIDI input holds down, so that the notes of an input that
    stops delivering can be let go for it: an input switched off in the
    settings panel, closed by the device manager or whose device went away
    sends no note-off for the keys still down on it.

    An input is known by its identifier (the device manager's). A message
    counts for the input it came from: a note-on marks its channel and key, a
    note-off (or a note-on of velocity 0) clears it, an all-notes-off or
    all-sound-off clears its channel. Messages without an input (an empty
    identifier) are not followed.

    Up to `maxInputs` inputs are followed over the program's life: a place,
    once given to an identifier, stays that identifier's (an input switched
    off and on again takes its old place), so no thread ever sees a place
    change its name. An input beyond them is not followed: nothing is let go
    for it.

    Threads: `follow` on any number of MIDI input threads at once;
    `releaseInputsThatStopped` and `holdsAny` on one other thread at a time
    (the message thread). Nothing here locks or allocates; `follow` waits
    only when another input's thread names a place at the same moment, for
    as long as copying one string takes.
*/
class MidiInputNotes
{
public:
    static constexpr int maxInputs = 32;
    static constexpr int numChannels = 16;

    /** Follows one raw message of `input`. */
    void follow (const juce::String& input, const std::uint8_t* data, int numBytes) noexcept;

    /** True while some followed input holds a key. */
    bool holdsAny() const noexcept;

    /** For every followed input for which `isOpen (identifier)` is false:
        hands each key it holds to `release (channel, key)` (channel 1..16,
        lowest first) and forgets it. A key that another followed input holds,
        on any channel, is forgotten without a release: a synth plays one
        note per key, whatever the channel, so the note is that input's too,
        and its own note-off ends it. */
    template <typename IsOpen, typename Release>
    void releaseInputsThatStopped (IsOpen&& isOpen, Release&& release)
    {
        for (auto& place : places)
        {
            if (! place.isNamed())
                break;

            if (! place.holdsAny() || isOpen (place.identifier))
                continue;

            for (std::size_t word = 0; word < place.keys.size(); ++word)
            {
                for (auto bits = place.keys[word].exchange (0, std::memory_order_acq_rel); bits != 0; bits &= bits - 1)
                {
                    const auto key = static_cast<int> (word) * 64 + std::countr_zero (bits);

                    if (! heldElsewhere (place, key % 128))
                        release (key / 128 + 1, key % 128);
                }
            }
        }
    }

private:
    /** One input's place. Places are named in order, each by the first
        thread that finds no place of its input before it. */
    struct Place
    {
        static constexpr int free = 0, naming = 1, named = 2;

        std::atomic<int> state { free };
        /** Written once, while `naming`; only read once `named`. */
        juce::String identifier;
        /** A bit per channel and key: bit (channel - 1) * 128 + key. */
        std::array<std::atomic<std::uint64_t>, numChannels * 2> keys {};

        bool isNamed() const noexcept { return state.load (std::memory_order_acquire) == named; }
        bool holdsAny() const noexcept;
    };

    /** The place of `input`, named for it when it has none yet and
        `nameIfNew`; null when it has none (or every place is another's). */
    Place* placeOf (const juce::String& input, bool nameIfNew) noexcept;

    /** Whether a named place other than `place` holds `note` on any channel. */
    bool heldElsewhere (const Place& place, int note) const noexcept;

    std::array<Place, maxInputs> places;
};
} // namespace standalone
