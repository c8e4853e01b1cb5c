#include "AnalogProcessorFixture.h"

#include <cmath>

using processortest::AnalogProcessorFixture;

namespace
{
/** A chord of three sines at a steady level (no filter, instant attack, full
    sustain), played from a device at 44100 Hz: steps between samples stay
    small, so a cut shows. */
struct AllSoundOff : AnalogProcessorFixture
{
    static constexpr int blockSize = 64;
    static constexpr double rate = 44100.0;

    AllSoundOff()
    {
        processor.prepareToPlay (rate, blockSize);
        setPlain ("Osc1 Waveform", 1.0f); // sine
        setPlain ("Filter1 Enabled", 0.0f);
        setPlain ("Amp1 Attack", 5.0f);
        setPlain ("Amp1 Sustain", 1.0f);
    }

    void setPlain (const juce::String& id, float value) { setParameter (id, processor.parametersById.at (id)->convertTo0to1 (value)); }

    /** Renders `numBlocks` blocks, the first with `messages`; the left channel. */
    std::vector<float> play (std::initializer_list<juce::MidiMessage> messages, int numBlocks)
    {
        std::vector<float> left;
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                for (const auto& m : messages)
                    midi.addEvent (m, 0);
            processor.processBlock (buffer, midi);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        return left;
    }

    static float largestStep (const std::vector<float>& x, float before)
    {
        float largest = std::abs (x.front() - before);
        for (size_t i = 1; i < x.size(); ++i)
            largest = std::max (largest, std::abs (x[i] - x[i - 1]));
        return largest;
    }
};
} // namespace

// All-sound-off (controller 120) stops every note within a few milliseconds:
// the output fades to exact silence, never jumping by more than the chord's
// own steps (a cut to zero in one sample clicks), and the keys go up.
TEST_F (AllSoundOff, FadesEveryNoteToSilenceInAFewMillisecondsWithoutAJumpAndPutsTheKeysUp)
{
    const auto steady = play ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), juce::MidiMessage::noteOn (2, 64, (juce::uint8) 100),
                                juce::MidiMessage::noteOn (3, 67, (juce::uint8) 100) },
                              (int) (0.3 * rate) / blockSize);
    processor.handleAudioThreadRequests();
    ASSERT_TRUE (processor.keyboardState.isNoteOn (2, 64));

    const std::vector<float> lastSteady (steady.end() - (int) (0.05 * rate), steady.end());
    const auto level = *std::max_element (lastSteady.begin(), lastSteady.end());
    const auto ownStep = largestStep (lastSteady, lastSteady.front());
    ASSERT_GT (level, 0.01f);

    const auto after = play ({ juce::MidiMessage::allSoundOff (5) }, (int) (0.02 * rate) / blockSize);
    processor.handleAudioThreadRequests();

    size_t silentFrom = after.size();
    while (silentFrom > 0 && after[silentFrom - 1] == 0.0f)
        --silentFrom;
    const auto fadeMs = 1000.0 * (double) silentFrom / rate;

    EXPECT_GT (fadeMs, 2.0) << "a fade, not a cut";
    EXPECT_LT (fadeMs, 5.0) << "silent within a few milliseconds";
    EXPECT_LE (largestStep (after, steady.back()), ownStep + level / 50.0f) << "level " << level << ", own step " << ownStep;

    for (int v = 0; v < Analog::numVoices; ++v)
        EXPECT_TRUE (processor.synthEngine.getVoice (v).isFree()) << v;
    for (const auto note : { 60, 64, 67 })
        EXPECT_FALSE (processor.keyboardState.isNoteOnForChannels (0xFFFF, note)) << note;

    // A note right after it plays at once.
    const auto next = play ({ juce::MidiMessage::allSoundOff (1), juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100) },
                            (int) (0.05 * rate) / blockSize);
    EXPECT_GT (*std::max_element (next.end() - blockSize, next.end()), level / 10.0f);
}
