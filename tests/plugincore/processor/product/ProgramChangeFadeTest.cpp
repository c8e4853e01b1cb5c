// A MIDI program change ends the notes of the sound its load replaces:
// through the synth's processor, at the device rates and block sizes a
// player meets, with the message thread's poll about every 10 ms as the
// program polls.

#include "AnalogProcessorFixture.h"

#include "analog_engine/AnalogParameterIndex.h"

#include <algorithm>
#include <cmath>
#include <functional>

using processortest::AnalogProcessorFixture;
using processortest::noteOn;

namespace
{
using juce::MidiMessage;

constexpr int oldKey = 45, newKey = 52;

/** Left channel samples and, per block, which notes had a voice. */
struct Take
{
    std::vector<float> out;
    std::vector<bool> oldSounds, newSounds;
    size_t readBlock = 0; ///< the first block after the poll that read the preset
    size_t loadBlock = 0; ///< the first block after the poll that loaded it
};

float largestStep (const std::vector<float>& x, size_t from, size_t to, float before)
{
    float largest = 0.0f;
    for (size_t i = from; i < to; ++i)
    {
        largest = std::max (largest, std::abs (x[i] - before));
        before = x[i];
    }
    return largest;
}

struct ProgramChangeFade : AnalogProcessorFixture
{
    ProgramChangeFade()
    {
        // A steady sine, key 45 at 110 Hz: its own steps are small, and a
        // cut at almost any phase is a step many times theirs. The preset
        // the program change selects is unlike it at the cut: a square
        // wave an octave higher and louder, whose edges are steps many times
        // the sine's. The ended note fades out as the sine it was.
        setPlain ("Osc1 Waveform", sine);
        setPlain ("Filter1 Enabled", 0.0f);
        setPlain ("Amp1 Attack", 5.0f);
        setPlain ("Amp1 Sustain", 1.0f);
        setPlain ("Amp1 Release", 20.0f);
        steady = saveUserPreset ("Steady");
        setPlain ("Osc1 Waveform", square);
        setPlain ("Osc1 Octave", 1.0f);
        setPlain ("Osc1 Level", 6.0f);
        edged = saveUserPreset ("Edged");
    }

    float waveform() { return engineValue (AnalogParam::osc1Waveform); }

    /** A fresh start at `rate` with blocks of `period`, the steady preset
        loaded. */
    void start (double rate, int period)
    {
        sampleRate = rate;
        blockSize = period;
        processor.prepareToPlay (rate, period);
        processor.selectPreset ((float) steady, "Steady", "User");
        processor.handleAudioThreadRequests();
        play ({}, 0.05);
    }

    /** Plays `seconds`, `messages` at the start of the first block, polling
        every 10 ms. */
    Take play (const std::vector<MidiMessage>& messages, double seconds)
    {
        Take take;
        const auto pollEvery = std::max (1, (int) std::ceil (0.01 * sampleRate / blockSize));
        const auto loadedBefore = processor.audioMailbox.latestProgramChangeLoaded();
        const auto readBefore = processor.audioMailbox.latestProgramChangeReadyToLoad();
        const auto numBlocks = (int) std::ceil (seconds * sampleRate / blockSize);

        take.out = playBlocks (messages, numBlocks, blockSize, [&] (int block) {
            take.oldSounds.push_back (hasVoice (oldKey));
            take.newSounds.push_back (hasVoice (newKey));

            if ((block + 1) % pollEvery == 0)
            {
                processor.handleAudioThreadRequests();
                if (take.readBlock == 0 && processor.audioMailbox.latestProgramChangeReadyToLoad() != readBefore)
                    take.readBlock = (size_t) block + 1;
                if (take.loadBlock == 0 && processor.audioMailbox.latestProgramChangeLoaded() != loadedBefore)
                    take.loadBlock = (size_t) block + 1;
            }
        });
        return take;
    }

    bool hasVoice (int note) const
    {
        for (int v = 0; v < Analog::numVoices; ++v)
            if (! processor.synthEngine.getVoice (v).isFree() && processor.synthEngine.getVoice (v).getPlayingNote() == note)
                return true;
        return false;
    }

    static constexpr float sine = 1.0f, square = 3.0f;
    int steady = -1, edged = -1;
    double sampleRate = 44100.0;
    int blockSize = 64;
};
} // namespace

// Key 45 sounds when a program change comes; the preset it selects is read
// about 10 ms later, the note fades out in its own sound, and only then is the
// preset loaded. The note was held from before; or sent just before the
// program change in the same MIDI write (it sounds until the read); or held,
// with a new note sent after the program change. The ended note fades: the
// largest step from the program change on stays within twice the note's own
// largest step while it played (the fade's slope adds at most half of it; a
// cut at the start of a block was 0.021-0.031 where the note peaked at
// 0.036-0.048, and a fade in the new sound drops near zero within a few
// samples, 2-5 times the note's own step); it has no voice left when the
// preset loads, and is silent within 10 ms of the load. A new note starts
// after the load, with the new sound, only once the old note has no voice
// left, within 10 ms of the load.
TEST_F (ProgramChangeFade, TheNotesItEndsFadeOutAtEveryBlockSizeAndRate)
{
    enum class Case
    {
        heldBefore,
        sentJustBefore,
        heldWithANewNote
    };

    struct Row
    {
        double rate;
        int period;
    };

    // clang-format off
    const Row rows[] { { 44100.0, 64 }, { 44100.0, 512 }, { 48000.0, 64 }, { 48000.0, 512 }, { 48000.0, 1024 },
                       { 96000.0, 512 }, { 22050.0, 512 } };
    // clang-format on

    for (const auto& row : rows)
        for (const auto c : { Case::heldBefore, Case::sentJustBefore, Case::heldWithANewNote })
        {
            SCOPED_TRACE (juce::String (c == Case::heldBefore ? "held before" : c == Case::sentJustBefore ? "sent just before it"
                                                                                                          : "held, a new note after it")
                          + " at " + juce::String (row.rate) + " Hz, period " + juce::String (row.period));
            start (row.rate, row.period);

            std::vector<float> before;
            std::vector<MidiMessage> write { MidiMessage::programChange (1, edged) };
            if (c == Case::sentJustBefore)
                write.insert (write.begin(), noteOn (oldKey));
            else
                before = play ({ noteOn (oldKey) }, 0.3).out;
            if (c == Case::heldWithANewNote)
                write.push_back (noteOn (newKey));

            const auto take = play (write, 0.1);
            ASSERT_GT (take.readBlock, 0u) << "the preset was read";
            ASSERT_GT (take.loadBlock, 0u) << "the preset loaded";
            const auto readSample = take.readBlock * (size_t) row.period;
            const auto loadSample = take.loadBlock * (size_t) row.period;

            // The note's own steps: its last 0.1 s held, or its time sounding.
            const auto& own = before.empty() ? take.out : before;
            const auto ownFrom = before.empty() ? 0 : before.size() - (size_t) (0.1 * row.rate);
            const auto ownTo = before.empty() ? readSample : before.size();
            const auto ownStep = largestStep (own, ownFrom + 1, ownTo, own[ownFrom]);
            const auto level = std::abs (*std::max_element (own.begin() + (long) ownFrom, own.begin() + (long) ownTo,
                                                            [] (float a, float b) { return std::abs (a) < std::abs (b); }));
            ASSERT_GT (level, 0.01f) << "the note sounded";
            ASSERT_TRUE (take.oldSounds[take.readBlock - 1]) << "the note sounded up to the read";

            // Up to the new note, which is the new preset's square wave.
            const auto newStart = (size_t) (std::find (take.newSounds.begin(), take.newSounds.end(), true) - take.newSounds.begin());
            const auto cutFrom = before.empty() ? readSample : 0;
            const auto cutTo = std::min (take.out.size(), newStart * (size_t) row.period);
            const auto cut = largestStep (take.out, cutFrom, cutTo, before.empty() ? take.out[cutFrom - 1] : before.back());
            EXPECT_LE (cut, 2.0f * ownStep) << "a click: " << cut / ownStep << " times the note's own largest step " << ownStep
                                            << ", its level " << level;
            EXPECT_FALSE (take.oldSounds[take.loadBlock - 1]) << "the preset loaded while the note still sounded";
            EXPECT_EQ (waveform(), square) << "the new preset's sound";

            const auto quietFrom = loadSample + (size_t) (0.01 * row.rate);
            if (c != Case::heldWithANewNote)
            {
                float rest = 0.0f;
                for (auto i = quietFrom; i < take.out.size(); ++i)
                    rest = std::max (rest, std::abs (take.out[i]));
                EXPECT_EQ (rest, 0.0f) << "silent from 10 ms after the load";
                continue;
            }

            ASSERT_LT (newStart, take.newSounds.size()) << "the new note started";
            EXPECT_GE (newStart, take.loadBlock) << "the new note waited for the load";
            EXPECT_LE (newStart * (size_t) row.period, quietFrom) << "the new note started within 10 ms of the load";
            for (auto b = newStart; b < take.oldSounds.size(); ++b)
                EXPECT_FALSE (take.oldSounds[b]) << "the old note still had a voice " << b - newStart << " blocks after the new note started";
        }
}

// The preset a program change read while a note sounded waits for the note's
// fade; no audio block may come after it (the device stopped). The message
// thread's poll loads it all the same, soon.
TEST_F (ProgramChangeFade, ThePresetLoadsWhenNoAudioBlockFollowsTheChange)
{
    start (48000.0, 512);
    play ({ noteOn (oldKey) }, 0.1);
    playBlocks (std::vector<MidiMessage> { MidiMessage::programChange (1, edged) }, 1, blockSize, [] (int) {});

    // Generous: a sanitizer build loads slowly.
    const auto begun = juce::Time::getMillisecondCounterHiRes();
    while (waveform() != square && juce::Time::getMillisecondCounterHiRes() - begun < 5000.0)
    {
        processor.handleAudioThreadRequests();
        juce::Thread::sleep (10);
    }

    EXPECT_EQ (waveform(), square) << "the preset never loaded (polled for 5 s)";
    EXPECT_EQ (processor.getCurrentProgram(), edged);
}

// While the preset a program change read waits for the fade of the notes it
// ends, the player chooses again: a second program change, or a preset in the
// browser. The later choice is what sounds, and the notes that waited play.
TEST_F (ProgramChangeFade, ALaterChoiceWinsOverAPresetThatWaitsForItsFade)
{
    struct Row
    {
        const char* name;
        std::function<void (ProgramChangeFade&)> chooseAgain;
    };

    const Row rows[] {
        { "a second program change",
          [] (ProgramChangeFade& t) { t.play ({ MidiMessage::programChange (1, t.steady), noteOn (newKey) }, 0.001); } },
        { "the browser",
          [] (ProgramChangeFade& t) {
              t.processor.selectPreset (-1.0f, "Steady", "User");
              t.play ({ noteOn (newKey) }, 0.001);
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        start (48000.0, 512);
        play ({ noteOn (oldKey) }, 0.1);

        // One block: the program change posted; one poll: its preset read.
        playBlocks (std::vector<MidiMessage> { MidiMessage::programChange (1, edged) }, 1, blockSize, [] (int) {});
        processor.handleAudioThreadRequests();
        ASSERT_NE (processor.audioMailbox.latestProgramChangeReadyToLoad(), 0u) << "the preset waits for the fade";

        row.chooseAgain (*this);
        const auto take = play ({}, 0.2);

        EXPECT_EQ (waveform(), sine) << "the preset read first was loaded over the later choice";
        EXPECT_EQ (processor.getCurrentProgram(), steady);
        EXPECT_TRUE (take.newSounds.back()) << "the note after the later choice plays";
    }
}
