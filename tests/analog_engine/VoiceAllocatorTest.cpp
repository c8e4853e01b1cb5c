/*
 * Drives the voice allocator with scripted key presses and checks which notes end up on voices,
 * how often voices are started, the unison indices and time tokens, the order in which voices are
 * chosen, the held-note lists and the priority parameter. RecordingVoice stands in for a real
 * voice: it keeps sounding after release until the test calls finishRelease. AllocatorRig owns 32
 * such voices, a NoteQueue and the allocator, and turns a script into blocks by calling process
 * and then clearEvents. A table of cases feeds one parameterised test, and each case is named
 * after its behaviour sentence.
 */
#include <gtest/gtest.h>

#include "analog_engine/VoiceAllocator.h"

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace
{
/** A voice that only records: it sounds from noteOn until the test lets its
    release finish, like a voice whose amplifier envelopes are still running. */
class RecordingVoice final : public Voice
{
public:
    // Calls the base noteOn first, so the getters the tests read reflect the new note, then marks
    // the voice sounding and counts the start.
    void noteOn (char newNote, char newVelocity, char newUnisonIndex, char newLayer,
                 NoteQueue* newOrigin, unsigned long long newTimeToken) noexcept override
    {
        Voice::noteOn (newNote, newVelocity, newUnisonIndex, newLayer, newOrigin, newTimeToken);
        sounding = true;
        ++starts;
    }

    // clang-format off
    bool isFree() const noexcept override { return ! sounding; }
    // Lets a release end: a voice whose gate is still set keeps sounding, and one whose key is up
    // becomes free.
    void finishRelease() noexcept         { sounding = gate != 0; }
    // clang-format on

    bool sounding = false;
    // Counts every noteOn on this voice, including restarts and steals; totalStarts sums it over
    // all voices.
    int starts = 0;
};

/** 32 recording voices behind an allocator, driven by a small script:
    "+60" presses key 60, "-60" releases it, "/" ends the block (the events so
    far are applied); the script's end ends the last block. */
struct AllocatorRig
{
    // Every one of the maxVoices voices is handed to the allocator, while polyphony and layer
    // polyphony are both set to `voices`, limiting how many it uses.
    AllocatorRig (int voices, int unison, VoiceAllocator::Priority priority)
    {
        // Raw pointers into voices_, which is declared before allocator, so the voices outlive the
        // allocator that points at them.
        Voice* list[VoiceAllocator::maxVoices];
        for (int i = 0; i < VoiceAllocator::maxVoices; ++i)
            list[i] = &voices_[static_cast<std::size_t> (i)];

        allocator.setVoices (list, VoiceAllocator::maxVoices);
        allocator.setPolyphony (voices);
        allocator.setLayerPolyphony (voices);
        allocator.setUnisonVoices (unison);
        allocator.setPriority (priority);
    }

    // Any token that is neither "/" nor starts with '+' is read as a note-off. Every press has
    // velocity 100. A trailing "/" adds an empty final block, so "+60 -60 /" is processed as two
    // blocks.
    void play (const std::string& script)
    {
        std::istringstream in (script);
        for (std::string token; in >> token;)
        {
            if (token == "/")
                block();
            else if (token[0] == '+')
                queue.noteOn (std::stoi (token.substr (1)), 100);
            else
                queue.noteOff (std::stoi (token.substr (1)));
        }
        // The script's end always closes the last block, so "+60" alone is applied once.
        block();
    }

    void block()
    {
        // Clearing the events after processing keeps each block to its own events; held notes
        // persist in the allocator across blocks.
        allocator.process (queue);
        queue.clearEvents();
    }

    /** Notes of the voices whose key is held, in voice index order. */
    std::string gatedNotes() const
    {
        // Notes are joined by single spaces, for example "60 60" for two gated voices on key 60;
        // no gated voice gives "".
        std::string text;
        for (const auto& v : voices_)
            if (v.getGate() != 0)
                text += (text.empty() ? "" : " ") + std::to_string (v.getNote());
        return text;
    }

    int totalStarts() const
    {
        int n = 0;
        for (const auto& v : voices_)
            n += v.starts;
        return n;
    }

    std::array<RecordingVoice, VoiceAllocator::maxVoices> voices_;
    NoteQueue queue;
    VoiceAllocator allocator;
};

using Prio = VoiceAllocator::Priority;

// One scenario: allocator settings, a script, and the expected gated notes and start count once
// the script has run.
struct AllocationCase
{
    const char* behaviour;
    int voices, unison;
    Prio priority;
    const char* script;
    const char* gated; ///< notes of the gated voices afterwards, in voice order
    int starts;        ///< noteOn calls on voices in all
};

// Trace of the mono last-note hand-back case "+60 / +62 / -62": 60 starts (1), 62 takes the voice
// (2), releasing 62 restarts 60 (3). For unison 4 on 8 voices, 60 fills voices 0-3 and 62 fills
// 4-7. 64 then takes 0-3, which gives 12 starts.
const AllocationCase allocationCases[] = {
    { "mono last-note: the newer key takes the voice", 1, 1, Prio::lastNote, "+60 / +62", "62", 2 },
    { "mono last-note: releasing it hands the voice back", 1, 1, Prio::lastNote, "+60 / +62 / -62", "60", 3 },
    { "mono last-note: releasing the last key releases the voice", 1, 1, Prio::lastNote, "+60 / +62 / -62 / -60", "", 3 },
    { "mono low-note: a higher key is not played", 1, 1, Prio::lowNote, "+60 / +62", "60", 1 },
    { "mono low-note: it sounds once the lower key is up", 1, 1, Prio::lowNote, "+60 / +62 / -60", "62", 2 },
    { "mono low-note: a lower key takes the voice", 1, 1, Prio::lowNote, "+62 / +60", "60", 2 },
    { "mono high-note: a lower key is not played", 1, 1, Prio::highNote, "+62 / +60", "62", 1 },
    { "mono high-note: it sounds once the higher key is up", 1, 1, Prio::highNote, "+62 / +60 / -62", "60", 2 },
    { "mono high-note: a second press of the same key does not displace the first", 1, 1, Prio::highNote, "+60 / +60", "60", 1 },
    { "mono low-note: a second press of the same key does not displace the first", 1, 1, Prio::lowNote, "+60 / +60", "60", 1 },
    { "mono last-note: a second press of the same key restarts the voice", 1, 1, Prio::lastNote, "+60 / +60", "60", 2 },
    { "poly: a second press of a held key adds a second voice", 4, 1, Prio::lastNote, "+60 / +60", "60 60", 2 },
    { "poly: one note-off releases both presses of a key", 4, 1, Prio::lastNote, "+60 / +60 / -60", "", 2 },
    { "note-on and note-off in one block: the note starts, its release waits a block", 4, 1, Prio::lastNote, "+60 -60", "60", 1 },
    { "note-on and note-off in one block: released in the next", 4, 1, Prio::lastNote, "+60 -60 /", "", 1 },
    { "mono last-note: a short note over a held one gives the voice back", 1, 1, Prio::lastNote, "+60 / +62 -62 /", "60", 3 },
    { "a stray note-off changes nothing", 4, 1, Prio::lastNote, "-60 / +62 / -64", "62", 1 },
    { "release and press in one block: the note restarts on another voice", 4, 1, Prio::lastNote, "+60 / -60 +60", "60", 2 },
    { "unison 4 on 8 voices: the third note takes the oldest note's group", 8, 4, Prio::lastNote, "+60 / +62 / +64", "64 64 64 64 62 62 62 62", 12 },
    { "unison 4 on 8 voices: releasing a key hands its group back", 8, 4, Prio::lastNote, "+60 / +62 / +64 / -62", "64 64 64 64 60 60 60 60", 16 },
    { "unison 2 in mono-like use: groups of equal notes never take each other's voices", 2, 2, Prio::highNote, "+60 / +60 / +60", "60 60", 2 },
    { "unison wider than the polyphony plays nothing", 2, 4, Prio::lastNote, "+60", "", 0 },
    { "mono low-note: both keys up in one block: the voiceless key is not started", 1, 1, Prio::lowNote, "+48 / +60 / -48 -60", "", 1 },
    { "mono high-note: both keys up in one block: the voiceless key is not started", 1, 1, Prio::highNote, "+60 / +48 / -60 -48", "", 1 },
    { "unison 2 on 2 voices: both keys up in one block: no group is started", 2, 2, Prio::lastNote, "+48 / +60 / -60 -48", "", 4 },
    { "mono low-note: a key up and pressed again in one block still takes the voice", 1, 1, Prio::lowNote, "+48 / +60 / -48 -60 +60", "60", 3 },
};

// Empty fixture; each case gets its data through GetParam.
class AllocationScenario : public ::testing::TestWithParam<AllocationCase>
{};

/** The behaviour sentence in camel case, as the test's name. */
std::string behaviourName (const ::testing::TestParamInfo<AllocationCase>& param)
{
    // Characters that are not letters or digits are dropped and make the next kept one upper case,
    // so "a stray note-off changes nothing" becomes "AStrayNoteOffChangesNothing".
    std::string name;
    bool upper = true;
    for (const char* c = param.param.behaviour; *c != 0; ++c)
    {
        // The cast to unsigned char keeps negative char values out of isalnum and toupper, where
        // they would be undefined.
        const auto ch = static_cast<unsigned char> (*c);
        if (std::isalnum (ch) == 0)
        {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char> (std::toupper (ch)) : *c;
        upper = false;
    }
    return name;
}
}

// Each case builds a fresh rig, so no state carries over between cases.
TEST_P (AllocationScenario, LeavesTheExpectedNotesOnTheVoices)
{
    const auto& c = GetParam();
    AllocatorRig rig (c.voices, c.unison, c.priority);
    rig.play (c.script);

    EXPECT_EQ (rig.gatedNotes(), c.gated) << c.behaviour;
    EXPECT_EQ (rig.totalStarts(), c.starts) << c.behaviour;
}

INSTANTIATE_TEST_SUITE_P (VoiceAllocator, AllocationScenario, ::testing::ValuesIn (allocationCases), behaviourName);

// Keys 40 to 71 each get their own block and fill voices 0 to 31 in index order, so key 50 sits on
// voice 10.
TEST (VoiceAllocator, TheThirtyThirdNoteTakesTheOldestNotesVoiceWhichGetsOneBackWhenAnotherKeyIsReleased)
{
    AllocatorRig rig (32, 1, Prio::lastNote);
    for (int n = 40; n < 72; ++n)
        rig.play ("+" + std::to_string (n));

    rig.play ("+72");
    EXPECT_EQ (rig.voices_[0].getNote(), 72); // 40 was the oldest
    EXPECT_TRUE (rig.allocator.isHeld (40));

    // Releasing 50 lets its voice go; the oldest voiceless held note, 40, takes it.
    rig.play ("-50");
    EXPECT_EQ (rig.voices_[10].getNote(), 40);
    EXPECT_EQ (rig.voices_[10].getGate(), 1);
    EXPECT_EQ (rig.gatedNotes().find ("50"), std::string::npos);
}

// Unison 4 spreads indices symmetrically in steps of 2; every voice in a group shares the note's
// time token, 1 for the first key and 2 for the second.
TEST (VoiceAllocator, UnisonVoicesStartInIndexOrderWithSymmetricIndicesAndOneSharedToken)
{
    AllocatorRig rig (8, 4, Prio::lastNote);
    rig.play ("+60 / +62");

    const int expected[] = { -3, -1, 1, 3 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (rig.voices_[static_cast<std::size_t> (i)].getUnisonIndex(), expected[i]);
        EXPECT_EQ (rig.voices_[static_cast<std::size_t> (i)].getTimeToken(), 1u);
        EXPECT_EQ (rig.voices_[static_cast<std::size_t> (i + 4)].getTimeToken(), 2u);
    }
    EXPECT_EQ (rig.voices_[0].getVelocity(), 100);
    EXPECT_EQ (rig.voices_[0].getOrigin(), &rig.queue);
}

// With 2 voices, after "-60" voice 0 is releasing but not free, so 64 takes it rather than
// stealing voice 1 from the held 62.
TEST (VoiceAllocator, PrefersFreeVoicesThenReleasedOnesBeforeStealingHeldNotes)
{
    AllocatorRig rig (2, 1, Prio::lastNote);
    rig.play ("+60 / +62 / -60");
    ASSERT_EQ (rig.voices_[0].getGate(), 0); // 60 is releasing but still sounds

    rig.play ("+64");
    EXPECT_EQ (rig.voices_[0].getNote(), 64); // the releasing voice, not the held 62
    EXPECT_EQ (rig.voices_[1].getNote(), 62);

    // Both gates are still set here, so these calls keep both voices sounding. Only after the keys
    // go up do the later calls free them.
    rig.voices_[0].finishRelease();
    rig.voices_[1].finishRelease();
    rig.play ("-64 / -62");
    for (auto& v : rig.voices_)
        v.finishRelease();
    rig.play ("+65");
    EXPECT_EQ (rig.voices_[0].getNote(), 65); // free again: the lowest index is used
}

// 67 is pressed and released, so it leaves both lists. Four note-ons consume tokens 1 to 4, which
// leaves 5 as the next one; reset empties both lists and brings the token back to 1.
TEST (VoiceAllocator, KeepsHeldNotesInArrivalAndPitchOrderAndForgetsThemOnReset)
{
    AllocatorRig rig (4, 1, Prio::lastNote);
    rig.play ("+64 +60 +67 / +62 / -67");

    std::vector<int> arrival, pitch;
    for (int n = rig.allocator.getArrivalOrder().head(); n >= 0; n = rig.allocator.getArrivalOrder().next (n))
        arrival.push_back (n);
    for (int n = rig.allocator.getPitchOrder().head(); n >= 0; n = rig.allocator.getPitchOrder().next (n))
        pitch.push_back (n);

    EXPECT_EQ (arrival, (std::vector<int> { 64, 60, 62 }));
    EXPECT_EQ (pitch, (std::vector<int> { 60, 62, 64 }));
    EXPECT_EQ (rig.allocator.getNextTimeToken(), 5u);

    rig.allocator.reset();
    EXPECT_EQ (rig.allocator.getArrivalOrder().head(), HeldNoteList::none);
    EXPECT_EQ (rig.allocator.getPitchOrder().tail(), HeldNoteList::none);
    EXPECT_EQ (rig.allocator.getNextTimeToken(), 1u);
}

// Only 1 and 2 map to high-note and low-note; the other values tried, 0 and 3, give last-note.
TEST (VoiceAllocator, ReadsTheVoicePriorityParameter)
{
    EXPECT_EQ (VoiceAllocator::priorityFromParameter (1), Prio::highNote);
    EXPECT_EQ (VoiceAllocator::priorityFromParameter (2), Prio::lowNote);
    EXPECT_EQ (VoiceAllocator::priorityFromParameter (0), Prio::lastNote);
    EXPECT_EQ (VoiceAllocator::priorityFromParameter (3), Prio::lastNote);
}
