#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <bit>
#include <atomic>
#include <cstdint>

/** Marks every key whose note turns on or off in a keyboard state, on
    whatever thread the state is changed, for the message thread to take.

    The framework keyboard decides what to repaint by comparing each key
    with the state it saw at its last check, 20 times a second. A key that
    turns on and off between two checks is never repainted, but a repaint of
    a neighbour in between may have drawn it pressed, and it then stays drawn
    so. A mark says only "this key changed since the marks were last taken",
    however often: repainting each marked key after taking the marks draws it
    as its note is then.

    `take` is for one thread (the message thread); marking never locks,
    allocates or waits. The state must outlive the marks. */
class KeyChangeMarks final : private juce::MidiKeyboardState::Listener
{
public:
    explicit KeyChangeMarks (juce::MidiKeyboardState& keyboardState);
    ~KeyChangeMarks() override;

    /** Calls `keyChanged (note)` for each note marked since the last call,
        lowest first, and clears those marks. */
    template <typename Callback>
    void take (Callback&& keyChanged)
    {
        for (size_t word = 0; word < marks.size(); ++word)
            for (auto bits = marks[word].exchange (0, std::memory_order_relaxed); bits != 0; bits &= bits - 1)
                keyChanged ((int) word * 64 + std::countr_zero (bits));
    }

private:
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void mark (int note) noexcept;

    juce::MidiKeyboardState& state;
    std::array<std::atomic<std::uint64_t>, 2> marks {};

    JUCE_DECLARE_NON_COPYABLE (KeyChangeMarks)
};
