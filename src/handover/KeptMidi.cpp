/*
 * Sorts a raw MIDI message into KeptMidi's atomic tables. Each kept message writes its value first
 * and then sets its channel's bit with release order, so the takeAll that takes the bit also sees
 * the value. A release clears the kept note-ons of its key on every channel before it marks
 * itself. A program change packs its channel and number into one word.
 */
#include "handover/KeptMidi.h"

namespace handover
{
bool KeptMidi::keep (const std::uint8_t* data, int numBytes) noexcept
{
    if (data == nullptr || numBytes < 2)
        return false;

    const auto status = data[0] & 0xF0;
    const auto channel = data[0] & 0x0F;
    const auto first = data[1] & 0x7F;
    // Two-byte messages get -1 here; of those, only a program change is kept.
    const auto second = numBytes >= 3 ? data[2] & 0x7F : -1;

    if (status == programChangeStatus)
    {
        // For example, program 5 on channel 2 packs to 0x8000 | 256 | 5 = 0x8105; the present bit
        // tells program 0 on channel 0 apart from "none".
        lastProgram.store (static_cast<std::uint16_t> (programPresent | channel << 7 | first), std::memory_order_release);
        return true;
    }

    // Refuses every other two-byte message, such as channel pressure.
    if (second < 0)
        return false;

    // A release forgets the note-ons before it, then shows: a take that sees
    // the release has seen them forgotten.
    if (status == noteOffStatus || (status == noteOnStatus && second == 0))
    {
        forgetPresses (first);
        setBit (releasedKeys, 128, channel, first);
    }
    else if (status == noteOnStatus)
    {
        velocities[cellOf (channel, first)].store (static_cast<std::uint8_t> (second), std::memory_order_relaxed);
        setBit (pressedKeys, 128, channel, first);
    }
    else if (status == controllerStatus && (first == allNotesOffController || first == allSoundOffController))
    {
        forgetAllPresses();
        setBit (first == allNotesOffController ? allNotesOffChannels : allSoundOffChannels, 1, channel, 0);
    }
    else if (status == controllerStatus)
    {
        controllerValues[cellOf (channel, first)].store (static_cast<std::uint8_t> (second), std::memory_order_relaxed);
        setBit (controllersSet, 128, channel, first);
    }
    else if (status == pitchWheelStatus)
    {
        // The first byte holds the low seven bits: first 0 and second 64 give 8192, the centre.
        wheelValues[static_cast<std::size_t> (channel)].store (static_cast<std::uint16_t> (first | second << 7), std::memory_order_relaxed);
        setBit (wheelsSet, 1, channel, 0);
    }
    else
        return false;

    return true;
}

void KeptMidi::forgetPresses (int key) noexcept
{
    // Key 70 clears bit 6 of word channel * 2 + 1.
    const auto bit = ~(std::uint64_t { 1 } << (key % 64));
    for (int channel = 0; channel < numChannels; ++channel)
        pressedKeys[static_cast<std::size_t> (channel * 2 + key / 64)].fetch_and (bit, std::memory_order_acq_rel);
}

void KeptMidi::forgetAllPresses() noexcept
{
    for (auto& word : pressedKeys)
        word.store (0, std::memory_order_relaxed);
}
} // namespace handover
