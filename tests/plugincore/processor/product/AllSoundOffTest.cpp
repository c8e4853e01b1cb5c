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

    /** Renders `numBlocks` blocks, the first with `messages`; the left channel. */
    std::vector<float> play (std::initializer_list<juce::MidiMessage> messages, int numBlocks)
    {
        return playBlocks (messages, numBlocks, blockSize, [] (int) {});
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

// Controller 120 on a patch with fewer voices than the held keys need: one
// key is held without a voice, and the fade must not hand it the voice it
// silences (where it would start again and sound on). Whether the keys were
// released in the same buffer or are still held, for every priority and key
// order, with the amplifier in legato or free-running mode, one voice or four
// in unison: every voice is free once the fade is over, silence follows, and
// a later note plays. Controller 123 lets the sounding note ring out in its
// release, and it too starts the voiceless key nowhere.
TEST_F (AllSoundOff, LeavesNoHeldNoteToStartAgainOnAVoiceLimitedPatch)
{
    using juce::MidiMessage;
    const auto noteOn = [] (int note) { return MidiMessage::noteOn (1, note, (juce::uint8) 100); };
    const auto blocks = [] (double seconds) { return (int) (seconds * rate) / blockSize; };
    const auto playingNotes = [this] {
        juce::String notes;
        for (int v = 0; v < Analog::numVoices; ++v)
            if (! processor.synthEngine.getVoice (v).isFree())
                notes << processor.synthEngine.getVoice (v).getPlayingNote() << " ";
        return notes;
    };

    // clang-format off
    const struct { const char* name; float voices; bool unison; } shapes[] { { "1 voice", 1.0f, false }, { "4 voices, unison 4", 4.0f, true } };
    const struct { const char* name; const char* id; } modes[] { { "legato", "Amp1 Legato" }, { "free", "Amp1 Free" } };
    const struct { const char* name; bool releaseFirst; int controller; } cuts[] {
        { "keys released, controller 120", true, 120 }, { "keys held, controller 120", false, 120 }, { "keys held, controller 123", false, 123 } };
    // clang-format on

    for (const auto& shape : shapes)
        for (const auto& mode : modes)
            for (const float priority : { 1.0f, 2.0f, 3.0f })
                for (const bool lowFirst : { true, false })
                    for (const auto& cut : cuts)
                    {
                        SCOPED_TRACE (juce::String (shape.name) + ", " + mode.name + ", priority " + juce::String (priority)
                                      + (lowFirst ? ", 48 then 60, " : ", 60 then 48, ") + cut.name);
                        setPlain ("Voices", shape.voices);
                        setPlain ("Unison Enabled", shape.unison ? 1.0f : 0.0f);
                        setPlain ("Unison Voices", 4.0f);
                        setPlain ("Voice Priority", priority);
                        setPlain ("Amp1 Legato", 0.0f);
                        setPlain ("Amp1 Free", 0.0f);
                        setPlain (mode.id, 1.0f);

                        const int first = lowFirst ? 48 : 60, second = lowFirst ? 60 : 48;
                        play ({ noteOn (first) }, blocks (0.05));
                        const auto before = play ({ noteOn (second) }, blocks (0.05));
                        ASSERT_GT (*std::max_element (before.begin(), before.end()), 0.01f);
                        const auto sounding = playingNotes();

                        if (cut.releaseFirst)
                            play ({ MidiMessage::noteOff (1, first), MidiMessage::noteOff (1, second), MidiMessage::controllerEvent (1, cut.controller, 0) },
                                  blocks (0.01));
                        else
                            play ({ MidiMessage::controllerEvent (1, cut.controller, 0) }, blocks (0.01));

                        if (cut.controller == 123)
                        {
                            EXPECT_EQ (playingNotes(), sounding) << "the note that sounded rings out on its voices";
                        }
                        else
                        {
                            EXPECT_EQ (playingNotes(), "") << "every voice is free after the fade";
                            const auto after = play ({}, blocks (0.3));
                            float level = 0.0f;
                            for (const auto s : after)
                                level = std::max (level, std::abs (s));
                            EXPECT_EQ (level, 0.0f) << "from 10 ms to 0.3 s after the cut";
                        }

                        const auto later = play ({ noteOn (72) }, blocks (0.05));
                        EXPECT_GT (*std::max_element (later.begin(), later.end()), 0.01f) << "a later note plays";
                        play ({ MidiMessage::allSoundOff (1) }, blocks (0.01));
                    }
}
