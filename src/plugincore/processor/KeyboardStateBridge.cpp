#include "plugincore/processor/KeyboardStateBridge.h"

#include "plugincore/processor/MidiBufferLayout.h"

#include <cstring>

namespace KRPluginCore
{
namespace
{
constexpr int shortEventBytes = midibuffer::eventBytes (3);
constexpr int allChannels = 0xFFFF;

// The two halves of a shown note (see shownNotes).
constexpr std::uint16_t channelMask = 0x00FF;
constexpr std::uint16_t releaseStep = 0x0100;

constexpr std::uint64_t bitOf (int note) noexcept { return std::uint64_t { 1 } << (note % 64); }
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

    // The engine has let go of every note, so every key goes up, told to
    // the state's listeners: the drawn keyboard repaints only the keys it
    // hears of, and a key it is not told of stays drawn down (a state reset
    // alone tells nobody). Their note-offs, queued here, go with the rest.
    state.allNotesOff (0);
    state.reset();

    // No block runs: this thread may take the audio thread's side.
    toAudio.discardAll();

    // No key is down now, and a pointer still on one lets go of it without
    // telling.
    for (auto& keys : onScreenKeys)
        keys.store (0, std::memory_order_relaxed);

    // The engine has let go of every note: shown as released, so the poll
    // puts their keys up, and a note held again in the first block (the
    // same key on the same channel) differs from what the poll drew last
    // and is drawn anew. Keys pressed on screen since are left as they are.
    showHeldNotes (HeldNotes {});
}

//==============================================================================
juce::MidiBuffer& KeyboardStateBridge::mergeOnScreenNotes (juce::MidiBuffer& blockMidi) noexcept
{
    if (! toAudio.hasWaiting())
        return blockMidi;

    // The host's events in one copy of their bytes: adding them one by one
    // would search the buffer for each, which a burst of thousands makes slow.
    const auto hostBytes = blockMidi.data.size();
    if (hostBytes > mergeCapacityBytes)
        return blockMidi; // no room for the host's own events: the keys wait

    mergeBuffer.data.clearQuick();
    mergeBuffer.data.addArray (blockMidi.data);
    mergeBytesUsed = hostBytes;

    // As many keys as fit; what a full queue kept comes after every key
    // queued before it, and only when all of it fits.
    const auto room = static_cast<std::size_t> ((mergeCapacityBytes - mergeBytesUsed) / shortEventBytes);
    toAudio.drain ([this] (const handover::ShortMidiMessage& key) { addToMergeBuffer (key.bytes.data(), key.size, 0); },
                   [this] (const std::uint8_t* data, int numBytes) { addToMergeBuffer (data, numBytes, 0); },
                   room);

    return mergeBuffer;
}

bool KeyboardStateBridge::addToMergeBuffer (const juce::uint8* data, int numBytes, int samplePosition) noexcept
{
    // MidiBuffer grows only past the room reserved for it; numBytes is at
    // least what the buffer stores for the event, so this bound is safe.
    const auto needed = midibuffer::eventBytes (numBytes);
    if (numBytes <= 0 || mergeBytesUsed + needed > mergeCapacityBytes)
        return false;

    mergeBuffer.addEvent (data, numBytes, samplePosition);
    mergeBytesUsed += needed;
    return true;
}

void KeyboardStateBridge::showHeldNotes (const HeldNotes& held) noexcept
{
    for (int note = 0; note < HeldNotes::numNotes; ++note)
    {
        auto& last = published[(size_t) note];
        const auto channel = static_cast<std::uint16_t> (held.channelOf (note));
        const auto wasHeld = (last & channelMask) != 0;
        const auto releases = static_cast<std::uint16_t> ((last & ~channelMask) + (wasHeld && channel == 0 ? releaseStep : 0));
        const auto shown = static_cast<std::uint16_t> (releases | channel);

        if (shown != last)
        {
            last = shown;
            shownNotes[(size_t) note].store (shown, std::memory_order_relaxed);
        }
    }
}

//==============================================================================
void KeyboardStateBridge::applyShownNotes()
{
    const juce::ScopedValueSetter<bool> applying (applyingShownNotes, true);

    for (int note = 0; note < HeldNotes::numNotes; ++note)
    {
        const auto shown = shownNotes[(size_t) note].load (std::memory_order_relaxed);
        auto& last = applied[(size_t) note];
        if (shown == last)
            continue;

        const auto channel = shown & channelMask;
        const auto releasedSince = (shown & ~channelMask) != (last & ~channelMask) || (channel == 0 && (last & channelMask) != 0);

        if (releasedSince)
            for (int keyChannel = 1; keyChannel <= 16; ++keyChannel)
                if (state.isNoteOn (keyChannel, note))
                    state.processNextMidiEvent (juce::MidiMessage::noteOff (keyChannel, note));

        if (channel != 0 && (releasedSince || (last & channelMask) == 0) && ! state.isNoteOnForChannels (allChannels, note))
            state.processNextMidiEvent (juce::MidiMessage::noteOn ((int) channel, note, 1.0f));

        last = shown;
    }
}

bool KeyboardStateBridge::isHeldOnScreen (int note) const noexcept
{
    return note >= 0 && note < HeldNotes::numNotes
        && (onScreenKeys[(size_t) (note / 64)].load (std::memory_order_relaxed) & bitOf (note)) != 0;
}

void KeyboardStateBridge::handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity)
{
    if (applyingShownNotes || midiNoteNumber < 0 || midiNoteNumber >= HeldNotes::numNotes)
        return;

    onScreenKeys[(size_t) (midiNoteNumber / 64)].fetch_or (bitOf (midiNoteNumber), std::memory_order_relaxed);
    sendToAudio (juce::MidiMessage::noteOn (midiChannel, midiNoteNumber, velocity));
}

void KeyboardStateBridge::handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float)
{
    if (midiNoteNumber < 0 || midiNoteNumber >= HeldNotes::numNotes)
        return;

    // Let go on screen, or put up because its note ended: either way no
    // longer held there.
    onScreenKeys[(size_t) (midiNoteNumber / 64)].fetch_and (~bitOf (midiNoteNumber), std::memory_order_relaxed);

    // The keyboard state itself queues a key release with velocity 0.
    if (! applyingShownNotes)
        sendToAudio (juce::MidiMessage::noteOff (midiChannel, midiNoteNumber));
}

void KeyboardStateBridge::sendToAudio (const juce::MidiMessage& message) noexcept
{
    handover::ShortMidiMessage key;
    key.size = static_cast<std::uint8_t> (juce::jmin (message.getRawDataSize(), static_cast<int> (key.bytes.size())));
    std::memcpy (key.bytes.data(), message.getRawData(), key.size);

    // A full queue keeps whatever a key does (KeptMidi): nothing is lost.
    toAudio.send (key);
}
} // namespace KRPluginCore
