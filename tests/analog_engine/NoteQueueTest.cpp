#include <gtest/gtest.h>

#include "analog_engine/NoteQueue.h"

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

TEST (NoteQueue, MarksARetriggerWhenAKeyWasReleasedEarlierInTheBlock)
{
    NoteQueue onOff;
    onOff.noteOn (60, 100);
    onOff.noteOff (60);
    expectEvents (onOff, { { 60, 0, 0, 0 } }); // the note never sounds

    NoteQueue onOffOn;
    onOffOn.noteOn (60, 100);
    onOffOn.noteOff (60);
    onOffOn.noteOn (60, 70);
    expectEvents (onOffOn, { { 60, 1, 70, 1 } });

    onOffOn.noteOff (60);
    expectEvents (onOffOn, { { 60, 0, 0, 1 } });
    EXPECT_EQ (onOffOn.getHeldKeyCount(), 0);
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
