#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace handover
{
/** A MIDI message of one to three bytes as it waits in a queue, with the
    time it arrived (seconds, on the clock of whoever queued it). */
struct ShortMidiMessage
{
    std::array<std::uint8_t, 3> bytes {};
    std::uint8_t size = 0;
    double timeStampSeconds = 0.0;
};

/** What a full MIDI queue keeps (KeepingQueue's `Kept`): whatever decides the
    state a burst leaves behind.

      - The releases: a note-off (or a note-on of velocity 0) as its channel
        and key, an all-notes-off or all-sound-off controller as its channel.
        No burst leaves a note held.
      - The latest values: of the pitch wheel and of every other controller
        per channel, and the last program change (of any channel). A later
        value replaces an earlier one, so after the burst the wheels,
        controllers and program are where the source left them.
      - The keys left pressed: a note-on as its channel, key and velocity,
        until a release comes after it. A note-off of the key on any channel,
        and an all-notes-off or all-sound-off on any channel, forget the
        note-ons kept before it (a receiver may treat the channels as one,
        as this synth does), so a kept note-on is never handed over after a
        release that followed it: a note may be lost, never left sounding.
        The order of the keys pressed is not kept, only which are down.

    Anything else is refused, and lost: aftertouch, channel pressure, system
    messages.

    `takeAll` hands out, each as a raw message: the note-offs by channel and
    key, the all-notes-offs, the all-sound-offs, the controllers by channel
    and number, the pitch wheels by channel, the program change, then the
    note-ons by channel and key. What `keep` adds while it runs may come out
    now or with the next take; either way a release and the note-ons it
    forgot never cross (each step of `keep` writes before it marks, and
    `takeAll` reads the marks in the order above).

    `keep` may run on any number of threads at once, `takeAll` on one
    consumer at a time beside them; nothing locks, allocates or waits.
*/
class KeptMidi
{
public:
    static constexpr int numChannels = 16;

    /** The most messages `takeAll` hands out at once: a note-off and a
        note-on for every key, both all-off controllers and every other
        controller on every channel, a wheel per channel and one program
        change. */
    static constexpr std::size_t maxItems = numChannels * (128 + 2 + 126 + 1 + 128) + 1;

    /** Keeps what the raw message decides; false (nothing kept) otherwise. */
    bool keep (const std::uint8_t* data, int numBytes) noexcept;
    bool keep (const ShortMidiMessage& message) noexcept { return keep (message.bytes.data(), message.size); }

    /** Hands everything kept to `emit (const std::uint8_t* data, int
        numBytes)` in the order above and forgets it. */
    template <typename Emit>
    void takeAll (Emit&& emit) noexcept
    {
        // Each set bit, lowest first, as (channel, bit within the channel).
        const auto emitBits = [&emit] (auto& words, int bitsPerChannel, auto&& message) {
            for (std::size_t word = 0; word < words.size(); ++word)
            {
                for (auto bits = words[word].exchange (0, std::memory_order_acq_rel); bits != 0; bits &= bits - 1)
                {
                    const auto index = static_cast<int> (word) * 64 + std::countr_zero (bits);
                    const auto bytes = message (index / bitsPerChannel, index % bitsPerChannel);
                    emit (bytes.data(), static_cast<int> (bytes.size()));
                }
            }
        };

        emitBits (releasedKeys, 128, [] (int channel, int key) { return threeBytes (noteOffStatus, channel, key, 0); });
        emitBits (allNotesOffChannels, 1, [] (int channel, int) { return threeBytes (controllerStatus, channel, allNotesOffController, 0); });
        emitBits (allSoundOffChannels, 1, [] (int channel, int) { return threeBytes (controllerStatus, channel, allSoundOffController, 0); });
        emitBits (controllersSet, 128, [this] (int channel, int number) {
            return threeBytes (controllerStatus, channel, number, controllerValues[cellOf (channel, number)].load (std::memory_order_relaxed));
        });
        emitBits (wheelsSet, 1, [this] (int channel, int) {
            const auto value = wheelValues[static_cast<std::size_t> (channel)].load (std::memory_order_relaxed);
            return threeBytes (pitchWheelStatus, channel, value & 0x7F, value >> 7);
        });

        if (const auto program = lastProgram.exchange (0, std::memory_order_acq_rel); program != 0)
        {
            const std::uint8_t message[] { static_cast<std::uint8_t> (programChangeStatus | ((program >> 7) & 0x0F)),
                                           static_cast<std::uint8_t> (program & 0x7F) };
            emit (message, 2);
        }

        emitBits (pressedKeys, 128, [this] (int channel, int key) {
            return threeBytes (noteOnStatus, channel, key, velocities[cellOf (channel, key)].load (std::memory_order_relaxed));
        });
    }

private:
    static constexpr int noteOffStatus = 0x80, noteOnStatus = 0x90, controllerStatus = 0xB0;
    static constexpr int programChangeStatus = 0xC0, pitchWheelStatus = 0xE0;
    static constexpr int allSoundOffController = 120, allNotesOffController = 123;
    static constexpr std::uint16_t programPresent = 0x8000;

    static std::array<std::uint8_t, 3> threeBytes (int status, int channel, int first, int second) noexcept
    {
        return { static_cast<std::uint8_t> (status | channel), static_cast<std::uint8_t> (first), static_cast<std::uint8_t> (second) };
    }

    static std::size_t cellOf (int channel, int number) noexcept { return static_cast<std::size_t> (channel * 128 + number); }

    /** Forgets the kept note-ons of `key` on every channel, or of every key. */
    void forgetPresses (int key) noexcept;
    void forgetAllPresses() noexcept;

    /** Sets bit `bit` of the channel's `bitsPerChannel` bits in `words`. */
    template <std::size_t numWords>
    static void setBit (std::array<std::atomic<std::uint64_t>, numWords>& words, int bitsPerChannel, int channel, int bit) noexcept
    {
        const auto index = channel * bitsPerChannel + bit;
        words[static_cast<std::size_t> (index / 64)].fetch_or (std::uint64_t { 1 } << (index % 64), std::memory_order_release);
    }

    // What is kept: a bit per channel and key, channel or channel and
    // controller. A value (a velocity too) is written before its bit is set;
    // a value written again after the bit was taken comes out once more with
    // the next take, never older than the one before.
    std::array<std::atomic<std::uint64_t>, numChannels * 2> releasedKeys {}, pressedKeys {};
    std::array<std::atomic<std::uint64_t>, 1> allNotesOffChannels {}, allSoundOffChannels {}, wheelsSet {};
    std::array<std::atomic<std::uint64_t>, numChannels * 2> controllersSet {};

    std::array<std::atomic<std::uint8_t>, numChannels * 128> controllerValues {}, velocities {};
    std::array<std::atomic<std::uint16_t>, numChannels> wheelValues {};
    std::atomic<std::uint16_t> lastProgram { 0 }; ///< programPresent | channel << 7 | program; 0 when none
};
} // namespace handover
