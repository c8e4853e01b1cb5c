#pragma once

#include <cstdint>
#include <memory>

#include <juce_core/juce_core.h>

namespace KRPluginCore
{
/** The preset a MIDI program change selected while notes sounded: read, but
    not yet loaded.

    The notes a program change ends fade out in the sound they were played
    with; the preset's values, written into the engine, would reach those
    voices at once. So the preset is read first and held here; the audio
    thread fades the notes out and reports the fade over (or that nothing was
    left to fade), and only then is the preset loaded. While audio blocks
    run, that report comes within a few of them. When none runs (the device
    stopped) for `noBlockMs`, or no report has come after `longestMs`, the
    preset is loaded all the same.

    One preset is held at most: a later program change's preset takes its
    place, and any load done meanwhile (the browser's, a restored state, a
    program change while nothing sounds) drops it, as the player chose later.

    Message thread only.
*/
class ProgramChangeLoadAfterFade
{
public:
    /** A program change's number, as the mailbox gives them out. */
    using Ticket = std::uint32_t;

    /** Longer than the time between two blocks of the largest periods. */
    static constexpr double noBlockMs = 250.0;
    static constexpr double longestMs = 1000.0;

    /** Program change `ticket` is being answered: a preset held now waits
        for its fade. */
    void answering (Ticket change) noexcept { latestTicket = change; }

    /** The latest program change answered. */
    Ticket latestAnswered() const noexcept { return latestTicket; }

    /** `document` (read, not null) waits for the fade of the program change
        being answered, from `nowMs` on, when the audio thread has begun
        `blocks` blocks; it takes the place of one held before. */
    void hold (std::unique_ptr<juce::XmlElement> document, std::uint32_t blocks, double nowMs) noexcept;

    bool isHolding() const noexcept { return held != nullptr; }

    /** The program change the held preset answers. */
    Ticket heldTicket() const noexcept { return ticket; }

    /** Whether the held preset may be loaded now: `faded`, the latest
        program change whose fade the audio thread reported over, is not
        earlier than its own; or no block has begun for `noBlockMs` (`blocks`:
        the blocks begun so far); or it has waited `longestMs`. */
    bool isDue (Ticket faded, std::uint32_t blocks, double nowMs) noexcept;

    /** The held preset, held no more (null when none). */
    std::unique_ptr<juce::XmlElement> take() noexcept { return std::move (held); }

private:
    std::unique_ptr<juce::XmlElement> held;
    Ticket ticket = 0, latestTicket = 0;
    std::uint32_t blocksSeen = 0;
    double heldAt = 0.0, blockSeenAt = 0.0;
};
} // namespace KRPluginCore
