/*
 * Listens to a keyboard state for its whole lifetime and, on each note on or off, sets that note's
 * bit in two 64-bit atomic words.
 */
#include "rui_components/KeyChangeMarks.h"

KeyChangeMarks::KeyChangeMarks (juce::MidiKeyboardState& keyboardState) : state (keyboardState)
{
    state.addListener (this);
}

KeyChangeMarks::~KeyChangeMarks()
{
    state.removeListener (this);
}

void KeyChangeMarks::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    mark (midiNoteNumber);
}

void KeyChangeMarks::handleNoteOff (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    mark (midiNoteNumber);
}

void KeyChangeMarks::mark (int note) noexcept
{
    // Note 70 sets bit 6 of word 1; notes outside 0..127 are ignored.
    if (note >= 0 && note < 128)
        marks[(size_t) note / 64].fetch_or (std::uint64_t { 1 } << (note % 64), std::memory_order_relaxed);
}
