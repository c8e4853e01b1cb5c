#include "AnalogProcessorFixture.h"

#include "analog_engine/AnalogParameterIndex.h"

#include <bitset>
#include <numeric>

using processortest::AnalogProcessorFixture;

namespace
{
/** The synth's processor with a held, quickly released sound: amplifier
    sustain full, release 50 ms. */
struct NoteBurst : AnalogProcessorFixture
{
    static constexpr int blockSize = 256;
    static constexpr double rate = 44100.0;

    NoteBurst()
    {
        processor.prepareToPlay (rate, blockSize);
        setParameter ("Amp1 Sustain", 1.0f);
        setParameter ("Amp1 Release", processor.parametersById.at ("Amp1 Release")->convertTo0to1 (50.0f));
    }

    /** What a sequencer may write in one go: ten rounds of note-on for every
        key from 36 to 95 at velocity 100, then note-off for each; 1200
        events that end with no key held. */
    static std::vector<juce::MidiMessage> burst()
    {
        std::vector<juce::MidiMessage> events;
        for (int round = 0; round < 10; ++round)
        {
            for (int note = 36; note <= 95; ++note)
                events.push_back (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
            for (int note = 36; note <= 95; ++note)
                events.push_back (juce::MidiMessage::noteOff (1, note));
        }
        return events;
    }

    /** Plays `count` events from `from` spread over one block; its loudest sample. */
    float playBlock (const std::vector<juce::MidiMessage>& events, size_t from, size_t count)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (size_t i = from; i < from + count; ++i)
            midi.addEvent (events[i], (int) ((i - from) * blockSize / count));
        processor.processBlock (buffer, midi);
        return buffer.getMagnitude (0, blockSize);
    }

    /** The keys the first `count` events leave held. */
    static int keysHeldAfter (const std::vector<juce::MidiMessage>& events, size_t count)
    {
        std::bitset<128> held;
        for (size_t i = 0; i < count; ++i)
            held.set ((size_t) events[i].getNoteNumber(), events[i].isNoteOn());
        return (int) held.count();
    }

    int soundingVoices() const
    {
        int sounding = 0;
        for (int v = 0; v < Analog::numVoices; ++v)
            sounding += processor.synthEngine.getVoice (v).isFree() ? 0 : 1;
        return sounding;
    }

    int keysShown() const
    {
        int shown = 0;
        for (int note = 0; note < 128; ++note)
            shown += processor.keyboardState.isNoteOnForChannels (0xFFFF, note) ? 1 : 0;
        return shown;
    }
};
} // namespace

// However a device's burst is cut into audio blocks - all of it in one, most
// of it in the first or the last, or spread thin - the keys show what each
// block left held, and the burst sounds, even a split whose blocks all end
// with every key up (a note sounds however soon it is released); and every
// note-off reaches the engine: once the release time is over no voice
// sounds, and no key is drawn pressed.
TEST_F (NoteBurst, SoundsAndShowsItsKeysThenNoVoiceSoundsAndNoKeyIsShownHoweverTheBurstIsSplitIntoBlocks)
{
    const auto events = burst();

    struct Split
    {
        const char* name;
        std::vector<size_t> blockSizes; ///< events per block, summing to 1200
    };

    const Split splits[] = {
        { "all in one block", { 1200 } },
        { "halves", { 600, 600 } },
        { "most in the first block", { 1100, 100 } },
        { "most in the last block", { 171, 1029 } },
        { "one, then the rest", { 1, 1199 } },
        { "thirds", { 400, 400, 400 } },
        { "sixty blocks of twenty", std::vector<size_t> (60, 20) },
    };

    for (const auto& split : splits)
    {
        ASSERT_EQ (std::accumulate (split.blockSizes.begin(), split.blockSizes.end(), size_t { 0 }), events.size());

        // Each split starts from keys that show the reset, whatever the split
        // before left drawn.
        processor.prepareToPlay (rate, blockSize);
        processor.handleAudioThreadRequests();

        size_t from = 0;
        float loudest = 0.0f;
        for (const auto count : split.blockSizes)
        {
            loudest = std::max (loudest, playBlock (events, from, count));
            from += count;
            processor.handleAudioThreadRequests();

            const auto held = keysHeldAfter (events, from);
            EXPECT_EQ (keysShown(), held) << split.name << ", after " << from << " events";
        }

        // The 50 ms release, then as much again.
        for (int block = 0; block < (int) (0.1 * rate) / blockSize; ++block)
            loudest = std::max (loudest, playBlock (events, 0, 0));
        processor.handleAudioThreadRequests();

        EXPECT_GT (loudest, 0.01f) << split.name << ": the burst sounded";

        EXPECT_EQ (soundingVoices(), 0) << split.name;
        EXPECT_EQ (processor.synthEngine.getNoteQueue().getHeldKeyCount(), 0) << split.name;
        EXPECT_TRUE (processor.midiDispatcher->heldNotes.empty()) << split.name;
        EXPECT_EQ (keysShown(), 0) << split.name;
    }
}

// The first block after a start may carry a long burst too (one that came
// while the device started): the engine has not rendered yet, and still
// takes every note of it. The burst ends with the last round's keys held
// down.
TEST_F (NoteBurst, TheFirstBlockAfterAStartLosesNoNote)
{
    auto events = burst();
    events.resize (events.size() - 60); // no releases in the last round

    for (int start = 0; start < 2; ++start)
    {
        processor.prepareToPlay (rate, blockSize);
        playBlock (events, 0, events.size());

        int held = 0;
        for (int note = 36; note <= 95; ++note)
            held += processor.synthEngine.getVoiceAllocator().isHeld (note) ? 1 : 0;
        EXPECT_EQ (held, 60) << "start " << start;
    }
}
