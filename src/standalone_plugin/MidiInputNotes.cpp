/*
 * Tracks the keys held per MIDI input in fixed places without locks. follow decodes note-on,
 * note-off and all-off controller messages into bits of a place's 32 words. Each place is claimed
 * once for an identifier through a free, naming, named sequence of states. Places are claimed in
 * array order, so every scan stops at the first unnamed place.
 */
#include "standalone_plugin/MidiInputNotes.h"

#include <thread>

namespace standalone
{
namespace
{
constexpr int noteOffStatus = 0x80, noteOnStatus = 0x90, controllerStatus = 0xB0;
constexpr int allSoundOffController = 120, allNotesOffController = 123;

// A key index is channel * 128 + note, and key % 64 picks its bit within its word: channel index
// 1, note 60 is key 188, which is word 2, bit 60.
constexpr std::uint64_t bitOf (int key) noexcept { return std::uint64_t { 1 } << (key % 64); }
}

void MidiInputNotes::follow (const juce::String& input, const std::uint8_t* data, int numBytes) noexcept
{
    // Fewer than three bytes cannot carry a note or controller message, so such input is ignored.
    if (input.isEmpty() || data == nullptr || numBytes < 3)
        return;

    const auto status = data[0] & 0xF0;
    const auto channel = data[0] & 0x0F;
    const auto first = data[1] & 0x7F;
    const auto second = data[2] & 0x7F;

    const auto press = status == noteOnStatus && second > 0;
    const auto release = status == noteOffStatus || (status == noteOnStatus && second == 0);
    const auto allOff = status == controllerStatus && (first == allSoundOffController || first == allNotesOffController);

    if (! (press || release || allOff))
        return;

    // Only a press may claim a new place: a release or all-off for an input with no place has
    // nothing to clear.
    auto* place = placeOf (input, press);

    if (place == nullptr)
        return;

    if (allOff)
    {
        // A channel's 128 keys fill exactly two words, channel * 2 and channel * 2 + 1.
        place->keys[static_cast<std::size_t> (channel * 2)].store (0, std::memory_order_release);
        place->keys[static_cast<std::size_t> (channel * 2 + 1)].store (0, std::memory_order_release);
        return;
    }

    const auto key = channel * 128 + first;
    auto& word = place->keys[static_cast<std::size_t> (key / 64)];

    // Atomic read-modify-write, so that concurrent messages setting other bits of the same word
    // are not lost.
    if (press)
        word.fetch_or (bitOf (key), std::memory_order_acq_rel);
    else
        word.fetch_and (~bitOf (key), std::memory_order_acq_rel);
}

bool MidiInputNotes::holdsAny() const noexcept
{
    for (const auto& place : places)
    {
        // Places are named in order, so the first unnamed place ends the search.
        if (! place.isNamed())
            return false;

        if (place.holdsAny())
            return true;
    }

    return false;
}

bool MidiInputNotes::Place::holdsAny() const noexcept
{
    for (const auto& word : keys)
        if (word.load (std::memory_order_acquire) != 0)
            return true;

    return false;
}

MidiInputNotes::Place* MidiInputNotes::placeOf (const juce::String& input, bool nameIfNew) noexcept
{
    for (auto& place : places)
    {
        auto state = place.state.load (std::memory_order_acquire);

        if (state == Place::free)
        {
            if (! nameIfNew)
                return nullptr;

            // Only one thread wins a free place. On failure, state holds the new value, and the
            // loser waits below for the name.
            if (place.state.compare_exchange_strong (state, Place::naming, std::memory_order_acq_rel))
            {
                place.identifier = input;
                place.state.store (Place::named, std::memory_order_release);
                return &place;
            }
        }

        // Another input's thread is naming this place: its name is a copy away.
        while (state == Place::naming)
        {
            std::this_thread::yield();
            state = place.state.load (std::memory_order_acquire);
        }

        // The identifier is read only after an acquire load saw named, so the write made while
        // naming is visible here.
        if (place.identifier == input)
            return &place;
    }

    // Every place belongs to another input: this input is not followed.
    return nullptr;
}

bool MidiInputNotes::heldElsewhere (const Place& place, int note) const noexcept
{
    for (const auto& other : places)
    {
        if (! other.isNamed())
            return false;

        if (&other == &place)
            continue;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            // The same note on each of the 16 channels of the other input.
            const auto key = channel * 128 + note;

            if ((other.keys[static_cast<std::size_t> (key / 64)].load (std::memory_order_acquire) & bitOf (key)) != 0)
                return true;
        }
    }

    return false;
}
}
