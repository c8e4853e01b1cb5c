// A note played right after another MIDI message, as a sequencer sends them:
// through the synth's processor, blocks of 64 samples at 44100 Hz, with the
// message thread's poll every 7 blocks (about every 10 ms, as the program
// polls).

#include "AnalogProcessorFixture.h"

#include "analog_engine/AnalogParameterIndex.h"

#include <algorithm>
#include <cmath>

using processortest::AnalogProcessorFixture;
using processortest::noteOn;

namespace
{
using juce::MidiMessage;

struct NotesAfterMidi : AnalogProcessorFixture
{
    static constexpr int blockSize = 64;
    static constexpr double rate = 44100.0;
    static constexpr int pollEvery = 7;

    NotesAfterMidi()
    {
        processor.prepareToPlay (rate, blockSize);

        // A steady sine: a cut shows as silence, and the pitch tells the two
        // presets below apart.
        setPlain ("Osc1 Waveform", 1.0f);
        setPlain ("Filter1 Enabled", 0.0f);
        setPlain ("Amp1 Attack", 5.0f);
        setPlain ("Amp1 Sustain", 1.0f);
        setPlain ("Amp1 Release", 20.0f);

        low = saveWithOctave ("Low", -1.0f);
        high = saveWithOctave ("High", 1.0f);
        processor.selectPreset ((float) low, "Low", "User");
        play ({}, 10);
    }

    /** The sound playing, with oscillator 1 at `octave`, as user preset
        `name`; its program number. */
    int saveWithOctave (const juce::String& name, float octave)
    {
        setPlain ("Osc1 Octave", octave);
        return saveUserPreset (name);
    }

    /** Plays `numBlocks` blocks, the first with `messages`; the left channel. */
    std::vector<float> play (const std::vector<MidiMessage>& messages, int numBlocks)
    {
        return playBlocks (messages, numBlocks, blockSize, [this] (int) {
            auto& seen = watchLog.emplace_back();
            for (const auto note : watched)
                seen.push_back ({ sounds (note), sounds (note, { analog::Env::attack }) });

            if (++blocksPlayed % pollEvery == 0)
                processor.handleAudioThreadRequests();
        });
    }

    /** A voice plays `note`, its key down, with its amplifier in one of
        `stages`. */
    bool sounds (int note, std::initializer_list<int> stages = { analog::Env::attack, analog::Env::decay, analog::Env::sustain }) const
    {
        for (int v = 0; v < Analog::numVoices; ++v)
        {
            const auto& voice = processor.synthEngine.getVoice (v);
            const auto stage = voice.getAmp1Env().getStage();
            if (! voice.isFree() && voice.getPlayingNote() == note && voice.getGate() != 0
                && std::find (stages.begin(), stages.end(), stage) != stages.end())
                return true;
        }
        return false;
    }

    bool keyDrawn (int note)
    {
        processor.handleAudioThreadRequests();
        return processor.keyboardState.isNoteOnForChannels (0xFFFF, note);
    }

    /** What `playAfter` heard. */
    struct Take
    {
        std::vector<float> out; ///< the left channel from the block of `before` on
        size_t noteStart = 0;   ///< where the note-ons came, in samples of `out`
        size_t onset = 0;       ///< the first block (in samples) in which the last of the notes to start attacked
        juce::String failure;   ///< empty when every note started and sounded from then to the end
    };

    /** Plays `before` in one block and the note-ons of `notes` `gap` blocks
        later (0: in the same block, after it); holds them for 0.3 s, then
        tells whether each note started (its voice attacked, from the block
        of its note-on on; a note that sounded already and merely went on
        does not count) and sounded in every block from then to the end. */
    Take playAfter (const std::vector<MidiMessage>& before, int gap, const std::vector<int>& notes)
    {
        Take take;
        watched = notes;
        watchLog.clear();

        std::vector<MidiMessage> write;
        if (gap > 0)
            take.out = play (before, gap);
        else
            write = before;
        take.noteStart = take.out.size();

        for (const auto n : notes)
            write.push_back (noteOn (n));
        const auto held = play (write, (int) (0.3 * rate) / blockSize);
        take.out.insert (take.out.end(), held.begin(), held.end());
        watched.clear();

        for (size_t k = 0; k < notes.size() && take.failure.isEmpty(); ++k)
        {
            const auto note = juce::String (notes[k]);
            auto firstBlock = take.noteStart / blockSize;
            while (firstBlock < watchLog.size() && ! watchLog[firstBlock][k].attacks)
                ++firstBlock;
            if (firstBlock == watchLog.size())
            {
                take.failure = "note " + note + " never started";
                break;
            }
            take.onset = std::max (take.onset, firstBlock * blockSize);

            for (auto b = firstBlock; b < watchLog.size() && take.failure.isEmpty(); ++b)
            {
                float level = 0.0f;
                for (size_t i = b * blockSize; i < (b + 1) * blockSize; ++i)
                    level = std::max (level, std::abs (take.out[i]));

                const auto when = juce::String (1000.0 * ((double) (b * blockSize) - (double) take.noteStart) / rate, 1) + " ms after the note-on";
                if (! watchLog[b][k].sounds)
                    take.failure = "note " + note + ": its voice let go " + when;
                else if (! (level > 0.01f))
                    take.failure = "note " + note + ": silent " + when;
            }
        }

        return take;
    }

    double waitedMs (const Take& take) const { return 1000.0 * ((double) take.onset - (double) take.noteStart) / rate; }

    int low = -1, high = -1;
    int blocksPlayed = 0;

    /** Per block played and note watched, what its voices did at the block's end. */
    struct Seen
    {
        bool sounds = false;  ///< see `sounds`
        bool attacks = false; ///< it sounds in its amplifier's attack
    };
    std::vector<int> watched;
    std::vector<std::vector<Seen>> watchLog;
};

/** The frequency of a steady sine over `length` samples from `from`, from
    its rising zero crossings. */
double frequencyOf (const std::vector<float>& x, size_t from, size_t length, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < std::min (x.size(), from + length); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
            first = first < 0.0 ? t : first;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

/** Where a note that started in the block of `length` samples from `from`
    begins: after the block's last silent sample. The sound before it fades
    out to silence first, possibly in the same block. */
size_t noteStartIn (const std::vector<float>& x, size_t from, size_t length)
{
    size_t start = from;
    for (size_t i = from; i < std::min (x.size(), from + length); ++i)
        if (x[i] == 0.0f)
            start = i + 1;
    return start;
}
} // namespace

// "C0 1A" and "90 45 64" in one write, as a sequencer sets its sound on the
// tick of its first note, and the neighbours of that: a chord, the preset
// already loaded, the note a few milliseconds later. The note was cut 11 to
// 21 ms in, for the rest of its hold, and its key was never drawn. Now it
// waits for the preset (well within 0.1 s) and then sounds, from its first
// sample at the pitch of the preset the program change chose, for as long
// as it is held; its key is drawn. The note held before the change is let go.
TEST_F (NotesAfterMidi, ANoteSentWithAProgramChangeSoundsWithTheChosenSoundForAsLongAsItIsHeld)
{
    struct Row
    {
        const char* what;
        int gap; ///< blocks from the program change to the note
        std::vector<int> notes;
        bool highLoadedAlready;
    };

    // clang-format off
    const Row rows[] {
        { "in the same write",            0,  { 69 },         false },
        { "a chord in the same write",    0,  { 69, 73, 76 }, false },
        { "to the preset already loaded", 0,  { 69 },         true },
        { "1.5 ms later",                 1,  { 69 },         false },
        { "4.4 ms later",                 3,  { 69 },         false },
        { "14.5 ms later",                10, { 69 },         false },
        { "29 ms later",                  20, { 69 },         false },
    };
    // clang-format on

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        if (row.highLoadedAlready)
        {
            processor.selectPreset ((float) high, "High", "User");
            play ({}, 10);
        }

        play ({ noteOn (45) }, 20);
        ASSERT_TRUE (sounds (45));

        const auto take = playAfter ({ MidiMessage::programChange (1, high) }, row.gap, row.notes);
        EXPECT_EQ (take.failure, "");
        EXPECT_LT (waitedMs (take), 100.0) << "it waited too long for the preset";

        for (const auto n : row.notes)
        {
            EXPECT_TRUE (sounds (n)) << n;
            EXPECT_TRUE (keyDrawn (n)) << n;
        }
        EXPECT_FALSE (sounds (45)) << "the note held before the program change is let go";
        EXPECT_FALSE (keyDrawn (45));

        if (row.notes.size() == 1)
        {
            const auto start = noteStartIn (take.out, take.onset, blockSize);
            EXPECT_NEAR (frequencyOf (take.out, start, 441, rate), 880.0, 10.0) << "its first 10 ms at the preset's pitch (220 Hz before)";
        }

        play ({ MidiMessage::allNotesOff (1) }, 20);
        processor.selectPreset ((float) low, "Low", "User");
        play ({}, 10);
    }
}

// Every kind of MIDI message a sequencer sends, with notes 48 and 69 held
// before it, followed in the same block or one block later by two note-ons:
// of a key not held (72), and of key 69 again. Each note starts anew after
// the message (after a program change, once the preset is loaded), sounds to
// the end of its 0.3 s hold, and its key is drawn. Key 69 still sounds
// before its note-on in most rows, so only its new attack shows that its
// note-on arrived.
TEST_F (NotesAfterMidi, ANoteAfterAnyKindOfMessageSoundsAndItsKeyIsDrawn)
{
    struct Kind
    {
        const char* what;
        MidiMessage message;
    };

    // clang-format off
    const Kind kinds[] {
        { "note-on",                  noteOn (60) },
        { "note-off",                 MidiMessage::noteOff (1, 48) },
        { "note-off of the same key", MidiMessage::noteOff (1, 69) },
        { "controller (mod wheel)",   MidiMessage::controllerEvent (1, 1, 100) },
        { "controller (unmapped)",    MidiMessage::controllerEvent (1, 74, 20) },
        { "pitch bend",               MidiMessage::pitchWheel (1, 12000) },
        { "program change",           MidiMessage::programChange (1, 0) },
        { "all-notes-off",            MidiMessage::allNotesOff (1) },
        { "all-sound-off",            MidiMessage::allSoundOff (1) },
    };
    // clang-format on

    for (const auto& kind : kinds)
        for (const int gap : { 0, 1 })
        {
            SCOPED_TRACE (juce::String (kind.what) + (gap == 0 ? ", the notes in the same block" : ", the notes one block later"));
            // Each note-on first in its block, and a block apart.
            play ({ noteOn (48) }, 2);
            play ({ noteOn (69) }, 20);
            ASSERT_TRUE (sounds (48) && sounds (69) && ! sounds (72));

            const auto take = playAfter ({ kind.message }, gap, { 72, 69 });
            EXPECT_EQ (take.failure, "");
            EXPECT_LT (waitedMs (take), 100.0);
            for (const auto n : { 72, 69 })
            {
                EXPECT_TRUE (sounds (n)) << n;
                EXPECT_TRUE (keyDrawn (n)) << n;
            }

            play ({ MidiMessage::allSoundOff (1) }, 20);
            play ({ MidiMessage::pitchWheel (1, 8192), MidiMessage::controllerEvent (1, 1, 0) }, 1);
            processor.selectPreset ((float) low, "Low", "User");
            play ({}, 10);
        }
}
