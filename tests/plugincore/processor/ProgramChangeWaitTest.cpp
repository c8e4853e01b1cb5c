// The notes that follow a MIDI program change wait on the audio thread until
// the message thread has loaded the preset: through the processor base and a
// recording engine, what reaches the engine, in what order, and what the
// keys show, for each thing that can happen while they wait.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "ProcessorFolders.h"
#include "TestProcessor.h"

using processortest::RecordingEngine;
using processortest::TestProcessor;

namespace
{
using Notes = std::set<int>;
using juce::MidiMessage;

MidiMessage on (int note) { return MidiMessage::noteOn (1, note, (juce::uint8) 100); }
MidiMessage off (int note) { return MidiMessage::noteOff (1, note); }
MidiMessage program (int number) { return MidiMessage::programChange (1, number); }

/** Plays blocks of 64 samples as the audio thread would; the message
    thread's poll runs only where a script says. Marks each block and poll
    among the engine's events. */
struct Player
{
    void block (std::initializer_list<MidiMessage> messages = {})
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        block (midi);
    }

    void block (juce::MidiBuffer& midi)
    {
        processortest::runBlock (processor, midi);
        engine().events.push_back ({ "block" });
    }

    void blocks (int count)
    {
        for (int i = 0; i < count; ++i)
            block();
    }

    void poll()
    {
        processor.handleAudioThreadRequests();
        engine().events.push_back ({ "poll" });
    }

    RecordingEngine& engine() { return processor.recorder; }

    TestProcessor& processor;
};

/** What the engine's events leave held: a reset lets go of every key. */
Notes heldBy (const std::vector<RecordingEngine::Call>& events)
{
    Notes held;
    for (const auto& e : events)
    {
        if (e.what == "on")
            held.insert (e.b);
        else if (e.what == "off")
            held.erase (e.b);
        else if (e.what == "reset")
            held.clear();
    }
    return held;
}

Notes keysShown (TestProcessor& processor)
{
    Notes shown;
    for (int note = 0; note < 128; ++note)
        if (processor.keyboardState.isNoteOnForChannels (0xFFFF, note))
            shown.insert (note);
    return shown;
}

struct ProgramChangeWait : ::testing::Test
{
    std::unique_ptr<TestProcessor> owner = processortest::makeTestProcessor ({ "A", "B", "C", "D", "E" });
    TestProcessor& processor = *owner;
};
} // namespace

// Each row plays a script and then lets everything settle (a poll, two
// blocks, a poll, two blocks, a poll: while notes sound, a poll reads the
// preset, the blocks fade them out, the next poll loads it, and the blocks
// after start the notes that waited). Then: the notes the engine holds, the keys shown (what the
// dispatcher holds), the engine resets, the notes that reached the engine at
// all, and those that waited: every note-on of theirs came after the
// script's last poll, the one that loaded the preset. A note that reached
// the engine sounded for at least a block before anything let it go.
// A note released while it waited sounds, once started, for as many blocks
// as it was held, and one released in the block it came in for one block.
TEST_F (ProgramChangeWait, NotesAfterAProgramChangeWaitForItsLoadAndNoneIsLostOrLeftStuck)
{
    struct Row
    {
        const char* what;
        std::function<void (Player&)> script;
        Notes sounding, shown;
        int resets; ///< -1: not counted
        Notes played, waited;
        std::map<int, int> heldFor = {}; ///< the blocks from a note's start to its release
    };

    const auto damagePresetD = [] {
        processortest::writeFile (processortest::factoryFolder().getChildFile ("D.Velmora"), "<VelmoraAU><EngineDa");
    };

    // A note pressed with the program change and released `blocks` later,
    // before the load is reported: it starts then and keeps its length.
    const auto releasedWhileWaiting = [] (int blocks) {
        return [blocks] (Player& p) {
            p.block ({ program (3), on (60) });
            p.blocks (blocks - 1);
            p.block ({ off (60) });
            p.poll();
            p.blocks (blocks);
        };
    };

    // clang-format off
    const Row rows[] {
        { "a note with the program change",
          [] (Player& p) { p.block ({ on (48) }); p.block ({ program (3), on (60) }); p.block(); p.poll(); },
          { 60 }, { 60 }, 1, { 48, 60 }, { 60 } },
        { "a chord with it",
          [] (Player& p) { p.block ({ on (48) }); p.block ({ program (3), on (60), on (64), on (67) }); p.poll(); },
          { 60, 64, 67 }, { 60, 64, 67 }, 1, { 48, 60, 64, 67 }, { 60, 64, 67 } },
        { "a note one block after it",
          [] (Player& p) { p.block ({ on (48) }); p.block ({ program (3) }); p.block ({ on (60) }); p.poll(); },
          { 60 }, { 60 }, 1, { 48, 60 }, { 60 } },
        { "a program change to the preset already loaded",
          [] (Player& p) { p.block ({ program (3) }); p.poll(); p.blocks (2); p.block ({ on (48) }); p.block ({ program (3), on (60) }); p.poll(); },
          { 60 }, { 60 }, 2, { 48, 60 }, { 60 } },
        { "a program past the library's end (nothing loaded: the notes before ring on)",
          [] (Player& p) { p.block ({ on (48) }); p.block ({ program (99), on (60) }); p.poll(); },
          { 48, 60 }, { 48, 60 }, 0, { 48, 60 }, { 60 } },
        { "a damaged preset file",
          [damagePresetD] (Player& p) { damagePresetD(); p.block ({ on (48) }); p.block ({ program (3), on (60) }); p.poll(); },
          { 48, 60 }, { 48, 60 }, 0, { 48, 60 }, { 60 } },
        { "a stalled message thread (the note starts after 0.1 s, the late load cuts nothing)",
          [] (Player& p) { p.block ({ on (48) }); p.block ({ program (3), on (60) }); p.blocks (80); p.poll(); },
          { 48, 60 }, { 48, 60 }, 0, { 48, 60 }, {} },
        { "a second program change while notes wait",
          [] (Player& p) { p.block ({ on (48) }); p.block ({ program (1), on (60) }); p.block ({ program (3), on (64) }); p.poll(); },
          { 64 }, { 64 }, 1, { 48, 64 }, { 64 } },
        { "a second one that loads nothing",
          [] (Player& p) { p.block ({ on (48) }); p.block ({ program (1), on (60) }); p.block ({ program (99), on (64) }); p.poll(); },
          { 48, 60, 64 }, { 48, 60, 64 }, 0, { 48, 60, 64 }, { 60, 64 } },
        { "all-notes-off while notes wait",
          [] (Player& p) { p.block ({ on (48) }); p.block ({ program (3), on (60) }); p.block ({ MidiMessage::allNotesOff (2), on (64) }); p.poll(); },
          { 64 }, { 64 }, 1, { 48, 64 }, { 64 } },
        { "all-sound-off while notes wait",
          [] (Player& p) { p.block ({ on (48) }); p.block ({ program (3), on (60) }); p.block ({ MidiMessage::allSoundOff (2), on (64) }); p.poll(); },
          { 64 }, { 64 }, 2, { 48, 64 }, { 64 } },
        { "the sound switched off while notes wait",
          [] (Player& p) {
              p.block ({ on (48) }); p.block ({ program (3), on (60) });
              p.processor.releaseKeyState(); // as the header's switch does
              p.processor.soundOff = true;
              p.block(); p.poll(); p.block();
              p.processor.soundOff = false;
          },
          {}, {}, -1, { 48 }, {} },
        { "a note held 1 block, released while it waits (it keeps its length)",
          releasedWhileWaiting (1), {}, {}, 1, { 60 }, { 60 }, { { 60, 1 } } },
        { "a note held 10 blocks, released while it waits",
          releasedWhileWaiting (10), {}, {}, 1, { 60 }, { 60 }, { { 60, 10 } } },
        { "a note held 40 blocks, released while it waits",
          releasedWhileWaiting (40), {}, {}, 1, { 60 }, { 60 }, { { 60, 40 } } },
        { "notes held 1, 10 and 40 blocks, pressed at different times in one wait",
          [] (Player& p) {
              p.block ({ program (3), on (60) }); // block 0
              p.block ({ off (60), on (64) });
              p.blocks (3);
              p.block ({ on (62) });              // block 5
              p.blocks (9);
              p.block ({ off (62) });             // block 15
              p.blocks (25);
              p.block ({ off (64) });             // block 41
              p.poll();
              p.blocks (40);
          },
          {}, {}, 1, { 60, 62, 64 }, { 60, 62, 64 }, { { 60, 1 }, { 62, 10 }, { 64, 40 } } },
        { "a note pressed and released in one block while notes wait (it still sounds)",
          [] (Player& p) { p.block ({ program (3), on (60), off (60) }); p.poll(); },
          {}, {}, 1, { 60 }, { 60 }, { { 60, 1 } } },
        { "a note held before, released while notes wait",
          [] (Player& p) {
              p.block ({ on (48) }); p.block ({ program (3) }); p.block ({ off (48) });
              EXPECT_EQ (heldBy (p.engine().events), Notes {}) << "released at once";
              p.poll();
          },
          {}, {}, 1, { 48 }, {} },
        { "a burst of 1200 events while notes wait",
          [] (Player& p) {
              juce::MidiBuffer burst;
              for (int round = 0; round < 10; ++round)
                  for (int note = 36; note <= 95; ++note)
                  {
                      burst.addEvent (on (note), 0);
                      if (round < 9)
                          burst.addEvent (off (note), 0);
                  }
              p.block ({ program (3) });
              p.block (burst);
              p.poll();
          },
          {}, {}, 1, {}, {} },
    };
    // clang-format on

    Notes burstKeys;
    for (int note = 36; note <= 95; ++note)
        burstKeys.insert (note);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        owner = processortest::makeTestProcessor ({ "A", "B", "C", "D", "E" });
        auto& p = *owner;
        Player player { p };

        row.script (player);
        for (int settle = 0; settle < 2; ++settle)
        {
            p.handleAudioThreadRequests();
            player.blocks (2);
        }
        p.handleAudioThreadRequests();

        const bool burst = juce::String (row.what).startsWith ("a burst");
        const auto& events = p.recorder.events;
        EXPECT_EQ (heldBy (events), burst ? burstKeys : row.sounding) << "the notes the engine holds";
        EXPECT_EQ (keysShown (p), burst ? burstKeys : row.shown) << "the keys shown";
        EXPECT_EQ ((int) p.midiDispatcher->heldNotes.size(), (int) (burst ? burstKeys : row.shown).size());
        if (row.resets >= 0)
        {
            EXPECT_EQ (p.recorder.resets, row.resets);
        }

        Notes played;
        size_t lastLoad = 0;
        for (size_t i = 0; i < events.size(); ++i)
        {
            if (events[i].what == "on")
                played.insert (events[i].b);
            if (events[i].what == "poll")
                lastLoad = i;
        }
        if (! burst)
        {
            EXPECT_EQ (played, row.played) << "the notes that reached the engine";
        }

        for (size_t i = 0; i < events.size(); ++i)
        {
            if (events[i].what != "on")
                continue;

            const auto note = events[i].b;
            if (row.waited.count (note) != 0)
            {
                EXPECT_GT (i, lastLoad) << "note " << note << " started before the preset was loaded";
            }

            if (const auto length = row.heldFor.find (note); length != row.heldFor.end())
            {
                int blocks = 0;
                size_t j = i + 1;
                for (; j < events.size() && ! (events[j].what == "off" && events[j].b == note); ++j)
                    blocks += events[j].what == "block" ? 1 : 0;
                EXPECT_TRUE (j < events.size()) << "note " << note << " was never released";
                EXPECT_EQ (blocks, length->second) << "the blocks note " << note << " sounded, from its start to its release";
            }

            bool soundedABlock = true;
            for (size_t j = i + 1; j < events.size() && events[j].what != "block"; ++j)
                if (events[j].what == "reset" || (events[j].what == "off" && events[j].b == note))
                    soundedABlock = false;
            EXPECT_TRUE (soundedABlock) << "note " << note << " was let go in the block it started";
        }
    }
}

// The load that answers a program change throws. A load afterwards, from
// the browser, must still let go of the notes held and reset the engine
// itself, as every load does that answers no program change.
TEST_F (ProgramChangeWait, ALoadThatThrowsLeavesEveryLaterLoadItsOwnReleaseAndReset)
{
    Player player { processor };
    processor.duringEngineDataLoad = [] { throw std::runtime_error ("a load that throws"); };
    player.block ({ on (48) });
    player.block ({ program (1) });
    processor.handleAudioThreadRequests(); // the preset read: note 48 fades out first
    player.block();
    EXPECT_THROW (processor.handleAudioThreadRequests(), std::runtime_error);
    processor.duringEngineDataLoad = nullptr;

    // The wait for the load that never reported ends on its own.
    player.blocks (80);
    player.block ({ on (50) });
    ASSERT_EQ (heldBy (processor.recorder.events), Notes { 50 });

    const auto resetsBefore = processor.recorder.resets;
    processor.selectPreset (2.0f, "C", {});
    processor.handleAudioThreadRequests();
    player.block();
    processor.handleAudioThreadRequests();

    EXPECT_EQ (heldBy (processor.recorder.events), Notes {}) << "the browser's load let go of the held note";
    EXPECT_EQ (keysShown (processor), Notes {});
    EXPECT_EQ (processor.recorder.resets, resetsBefore + 1) << "the browser's load reset the engine";
}
