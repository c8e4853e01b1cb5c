// The velocity a MIDI note-on carries, as the synth's voices receive it.

#include "AnalogProcessorFixture.h"

using processortest::AnalogProcessorFixture;

namespace
{
struct Velocity : AnalogProcessorFixture
{
    static constexpr int key = 60;

    Velocity() { processor.prepareToPlay (44100.0, 64); }

    void play (std::initializer_list<juce::MidiMessage> messages, int numBlocks = 1)
    {
        playBlocks (messages, numBlocks, 64, [] (int) {});
    }

    /** The velocities of the voices that play `key` with their key down. */
    std::vector<int> velocitiesOfTheKey() const
    {
        std::vector<int> found;
        for (int v = 0; v < Analog::numVoices; ++v)
        {
            const auto& voice = processor.synthEngine.getVoice (v);
            if (! voice.isFree() && voice.getGate() != 0 && voice.getNote() == key)
                found.push_back (voice.getVelocity());
        }
        return found;
    }
};
} // namespace

// Every MIDI velocity 1..127 reaches the voice the note starts as itself:
// the framework hands the dispatcher the byte times the float 1/127, which
// truncated back made 9, 13, 18, 26, 36, 52, 72 and 104 one lower. Velocity
// 0 is a release: the key held before goes up. Each row starts with the key
// up and every voice free.
TEST_F (Velocity, EveryMidiVelocityReachesTheVoicesAsItIs)
{
    for (int velocity = 0; velocity <= 127; ++velocity)
    {
        SCOPED_TRACE ("velocity " + juce::String (velocity));
        play ({ juce::MidiMessage::allSoundOff (1) }, 10);
        ASSERT_EQ (velocitiesOfTheKey(), std::vector<int> {});

        if (velocity == 0)
        {
            play ({ juce::MidiMessage::noteOn (1, key, (juce::uint8) 100) });
            ASSERT_EQ (velocitiesOfTheKey(), std::vector<int> { 100 });
        }

        play ({ juce::MidiMessage::noteOn (1, key, (juce::uint8) velocity) });
        EXPECT_EQ (velocitiesOfTheKey(), velocity == 0 ? std::vector<int> {} : std::vector<int> { velocity });
    }
}
