#include "plugincore/processor/KeyboardStateBridge.h"

namespace KRPluginCore
{
namespace
{
// A MidiBuffer stores each event behind a 4-byte sample position and a
// 2-byte length.
constexpr int eventHeaderBytes = 6;
}

KeyboardStateBridge::KeyboardStateBridge (juce::MidiKeyboardState& keyboardState)
    : state (keyboardState)
{
    // Reserved here as well as in prepare, so a block that arrives before any
    // prepareToPlay still merges without allocating.
    mergeBuffer.ensureSize (static_cast<size_t> (mergeCapacityBytes));
    state.addListener (this);
}

KeyboardStateBridge::~KeyboardStateBridge()
{
    state.removeListener (this);
}

void KeyboardStateBridge::prepare()
{
    mergeBuffer.ensureSize (static_cast<size_t> (mergeCapacityBytes));
    toAudio.discardAll();
}

//==============================================================================
void KeyboardStateBridge::recordDeviceNotes (const juce::MidiBuffer& incoming) noexcept
{
    for (const auto metadata : incoming)
        if (const auto event = NoteEvent::fromBytes (metadata.data, metadata.numBytes))
            toDisplay.push (*event);
}

juce::MidiBuffer& KeyboardStateBridge::mergeOnScreenNotes (juce::MidiBuffer& blockMidi) noexcept
{
    // Taken once: a key pressed while this block merges waits for the next.
    const auto pending = toAudio.numReady();
    if (pending == 0)
        return blockMidi;

    mergeBuffer.clear();
    mergeBytesUsed = 0;

    for (const auto metadata : blockMidi)
        addToMergeBuffer (metadata.data, metadata.numBytes, metadata.samplePosition);

    NoteEvent event;
    for (int i = 0; i < pending && toAudio.pop (event); ++i)
    {
        const auto bytes = event.toBytes();
        addToMergeBuffer (bytes.data(), static_cast<int> (bytes.size()), 0);
    }

    return mergeBuffer;
}

bool KeyboardStateBridge::addToMergeBuffer (const juce::uint8* data, int numBytes, int samplePosition) noexcept
{
    // MidiBuffer grows only past the room reserved for it; numBytes is at
    // least what the buffer stores for the event, so this bound is safe.
    const auto needed = numBytes + eventHeaderBytes;
    if (numBytes <= 0 || mergeBytesUsed + needed > mergeCapacityBytes)
    {
        droppedMerges.fetch_add (1, std::memory_order_relaxed);
        return false;
    }

    mergeBuffer.addEvent (data, numBytes, samplePosition);
    mergeBytesUsed += needed;
    return true;
}

//==============================================================================
void KeyboardStateBridge::applyDeviceNotes()
{
    const juce::ScopedValueSetter<bool> applying (applyingDeviceNotes, true);

    NoteEvent event;
    while (toDisplay.pop (event))
        state.processNextMidiEvent (event.toMessage());
}

void KeyboardStateBridge::handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity)
{
    if (applyingDeviceNotes)
        return;

    toAudio.push ({ NoteEvent::Kind::noteOn, static_cast<juce::uint8> (midiChannel), static_cast<juce::uint8> (midiNoteNumber),
                    juce::MidiMessage::floatValueToMidiByte (velocity) });
}

void KeyboardStateBridge::handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float)
{
    if (applyingDeviceNotes)
        return;

    // The keyboard state itself queues a key release with velocity 0.
    toAudio.push ({ NoteEvent::Kind::noteOff, static_cast<juce::uint8> (midiChannel), static_cast<juce::uint8> (midiNoteNumber), 0 });
}
} // namespace KRPluginCore
