#include <gtest/gtest.h>

#include "analog_engine/NoteQueue.h"

#include <sstream>
#include <string>

namespace
{
struct ExpectedEvent
{
    int note, gate, velocity, retrigger;
};

void expectEvents (const NoteQueue& q, std::initializer_list<ExpectedEvent> expected)
{
    ASSERT_EQ (q.getCount(), static_cast<int> (expected.size()));
    int i = 0;
    for (const auto& e : expected)
    {
        const auto& got = q.getEvent (i++);
        EXPECT_EQ (got.note, e.note);
        EXPECT_EQ (got.gate, e.gate);
        EXPECT_EQ (got.velocity, e.velocity);
        EXPECT_EQ (got.retrigger, e.retrigger);
    }
}
}

TEST (NoteQueue, KeepsOneEventPerKeyInTheOrderKeysWereFirstTouched)
{
    NoteQueue q;
    q.noteOn (60, 100);
    q.noteOn (64, 90);
    q.noteOn (60, 80); // a second press without release: no retrigger
    expectEvents (q, { { 60, 1, 80, 0 }, { 64, 1, 90, 0 } });
    EXPECT_EQ (q.getHeldKeyCount(), 2);
}

/** Plays a script into a queue: "+60" presses key 60 (velocity 100), "-60"
    releases it, "/" ends the block, "!" releases every key now. Returns the
    events of every block, the script's and those that waited after it, as
    "+60 -62r | -60": on, off, "r" for a retrigger, blocks split by "|". */
std::string blocksOf (const std::string& script)
{
    NoteQueue q;
    std::string text;
    const auto endBlock = [&] {
        for (int i = 0; i < q.getCount(); ++i)
        {
            const auto& e = q.getEvent (i);
            text += (i == 0 ? "" : " ") + std::string (e.gate != 0 ? "+" : "-") + std::to_string (e.note) + (e.retrigger != 0 ? "r" : "");
        }
        text += " | ";
        q.clearEvents();
    };

    std::istringstream in (script);
    for (std::string token; in >> token;)
    {
        if (token == "/")
            endBlock();
        else if (token == "!")
            q.releaseAllNow();
        else if (token[0] == '+')
            q.noteOn (std::stoi (token.substr (1)), 100);
        else
            q.noteOff (std::stoi (token.substr (1)));
    }

    for (int block = 0; block < 4 && (q.getCount() > 0 || block == 0); ++block)
        endBlock();

    return text.substr (0, text.size() - 3);
}

// A note is released in a later block than the one it starts in, however
// soon its note-off follows, so it always sounds; a key's events stay in
// the order they came.
TEST (NoteQueue, ANoteReleasedInTheBlockItStartsInIsReleasedInTheNextBlock)
{
    // clang-format off
    const struct { const char* what; const char* script; const char* blocks; } rows[] {
        { "note-on and note-off together",              "+60 -60",             "+60 | -60" },
        { "other keys keep their blocks",               "+60 -60 +64",         "+60 +64 | -60" },
        { "pressed again: released, then started anew", "+60 -60 +60",         "+60 | +60r" },
        { "a key's third event merges into what waits", "+60 -60 +60 -60",     "+60 | -60r" },
        { "a second note-off is ignored",               "+60 -60 -60",         "+60 | -60" },
        { "a held key released and pressed again",      "+60 / -60 +60",       "+60 | +60r" },
        { "... and released again at once",             "+60 / -60 +60 -60",   "+60 | +60r | -60" },
        { "a held key released: no wait",               "+60 / -60",           "+60 | -60" },
        { "a release that waits, then the key's next note","+60 -60 / +60",    "+60 | +60r" },
        { "all released now: nothing waits",            "+60 / +62 -60 !",     "+60 | -62 -60" },
    };
    // clang-format on

    for (const auto& row : rows)
        EXPECT_EQ (blocksOf (row.script), row.blocks) << row.what;
}

// The allocator starts a note with the velocity of its key, and the shared
// filter envelopes follow the held keys: a key whose release waits counts as
// held, with its velocity, until the release is applied.
TEST (NoteQueue, AKeyWhoseReleaseWaitsIsHeldWithItsVelocityUntilTheNextBlock)
{
    NoteQueue q;
    q.noteOn (60, 127);
    q.noteOff (60);
    EXPECT_EQ (q.getKeyState (60).gate, 1);
    EXPECT_EQ (q.getKeyState (60).velocity, 127);
    EXPECT_EQ (q.getHeldKeyCount(), 1);

    q.clearEvents();
    EXPECT_EQ (q.getKeyState (60).gate, 0);
    EXPECT_EQ (q.getHeldKeyCount(), 0);
    q.clearEvents();
    EXPECT_EQ (q.getCount(), 0);

    q.noteOn (61, 90);
    q.noteOff (61);
    q.clear();
    q.clearEvents();
    EXPECT_EQ (q.getCount(), 0) << "a clear drops what waits";
}

TEST (NoteQueue, IgnoresNoteOffsForKeysNotHeldAndNotesOutsideTheKeyboard)
{
    NoteQueue q;
    q.noteOff (60);
    q.noteOn (-1, 100);
    q.noteOn (128, 100);
    q.noteOff (-5);
    EXPECT_EQ (q.getCount(), 0);
    EXPECT_EQ (q.getHeldKeyCount(), 0);
}

TEST (NoteQueue, KeyStatesOutliveTheBlockButNotAClear)
{
    NoteQueue q;
    q.noteOn (60, 100);
    q.clearEvents();
    EXPECT_EQ (q.getCount(), 0);
    EXPECT_EQ (q.getKeyState (60).gate, 1);
    EXPECT_EQ (q.getKeyState (60).velocity, 100);

    q.noteOff (60);
    expectEvents (q, { { 60, 0, 0, 0 } });

    q.noteOn (61, 1);
    q.clear();
    EXPECT_EQ (q.getCount(), 0);
    EXPECT_EQ (q.getHeldKeyCount(), 0);
    q.noteOff (61);
    EXPECT_EQ (q.getCount(), 0);
}
