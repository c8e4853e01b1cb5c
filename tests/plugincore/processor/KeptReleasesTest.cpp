/*
 * Tests KeptReleases, the store that takes the MIDI messages releasing notes (note-offs,
 * zero-velocity note-ons, all-notes-off, all-sound-off), refuses everything else, and hands back
 * what it holds through takeAll in one fixed order. The second test pairs it with an overfull
 * AbstractFifo the way a real-time producer would: once anything is kept, later messages go to the
 * store too. It checks across two threads that no key the consumer saw pressed is left held.
 */
#include <gtest/gtest.h>

#include "plugincore/processor/KeptReleases.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <bitset>
#include <thread>

using KRPluginCore::KeptReleases;

namespace
{
// Adapts a MidiMessage to keep's raw pointer and size.
bool keep (KeptReleases& kept, const juce::MidiMessage& m) { return kept.keep (m.getRawData(), m.getRawDataSize()); }

std::vector<juce::String> takeAll (KeptReleases& kept)
{
    std::vector<juce::String> taken;
    // Collects descriptions so the returned order can be compared as plain text.
    kept.takeAll ([&taken] (const juce::uint8* data, int numBytes) { taken.push_back (juce::MidiMessage (data, numBytes).getDescription()); });
    return taken;
}
} // namespace

TEST (KeptReleases, KeepsWhatReleasesNotesAndHandsItOutInOneOrder)
{
    const juce::uint8 sysex[4] {};

    struct Case
    {
        juce::MidiMessage message;
        bool kept;
    };

    const Case cases[] = {
        { juce::MidiMessage::allSoundOff (2), true },
        { juce::MidiMessage::noteOff (16, 127), true },
        { juce::MidiMessage::noteOn (1, 64, (juce::uint8) 0), true }, // a release
        { juce::MidiMessage::allNotesOff (3), true },
        { juce::MidiMessage::noteOff (1, 5), true },
        { juce::MidiMessage::noteOff (1, 5), true }, // twice: one release
        { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), false },
        { juce::MidiMessage::controllerEvent (1, 64, 0), false },
        { juce::MidiMessage::pitchWheel (1, 100), false },
        { juce::MidiMessage::programChange (1, 3), false },
        { juce::MidiMessage::createSysExMessage (sysex, 4), false },
    };

    KeptReleases kept;
    EXPECT_FALSE (kept.isHolding());
    for (const auto& c : cases)
        EXPECT_EQ (keep (kept, c.message), c.kept) << c.message.getDescription();
    EXPECT_TRUE (kept.isHolding());

    const std::vector<juce::String> expected {
        juce::MidiMessage::noteOff (1, 5).getDescription(),
        juce::MidiMessage::noteOff (1, 64).getDescription(),
        juce::MidiMessage::noteOff (16, 127).getDescription(),
        juce::MidiMessage::allNotesOff (3).getDescription(),
        juce::MidiMessage::allSoundOff (2).getDescription(),
    };
    // The expected list fixes the order of takeAll: the three distinct note releases, then
    // all-notes-off, then all-sound-off.
    EXPECT_EQ (takeAll (kept), expected);
    EXPECT_FALSE (kept.isHolding());
    EXPECT_TRUE (takeAll (kept).empty()) << "taken once";
}

// A producer floods a queue far too small for it with presses and releases
// of every key while the consumer drains it now and then; whatever is lost,
// no key the consumer saw pressed is left held once the producer has let
// every key go. Meant for ThreadSanitizer too.
TEST (KeptReleases, NoKeyIsLeftHeldHoweverOftenTheQueueIsFull)
{
    constexpr int capacity = 16;
    juce::AbstractFifo fifo { capacity };
    // Each slot holds three bytes, since every message the producer sends is a three-byte channel
    // message.
    std::array<std::array<juce::uint8, 3>, capacity> slots {};
    KeptReleases kept;
    std::atomic<bool> producing { true };
    int lost = 0;

    std::thread producer ([&] {
        const auto send = [&] (const juce::MidiMessage& m) {
            // While the store holds anything, the fifo is skipped, so a message never overtakes a
            // release kept before it.
            if (! kept.isHolding())
            {
                const auto scope = fifo.write (1);
                if (scope.blockSize1 + scope.blockSize2 > 0)
                {
                    // A write of one gives exactly one non-empty block, so the slot is whichever
                    // start index that block has.
                    std::memcpy (slots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)].data(), m.getRawData(), 3);
                    return;
                }
            }
            // keep refuses note-ons, so each of these that does not fit in the fifo is counted as
            // lost.
            if (! keep (kept, m))
                ++lost;
        };

        // The loop runs 200 rounds, with channels cycling from 1 to 16. Each round presses and
        // then releases the 43 notes 0, 3, …, 126, and every 50th round adds an all-notes-off.
        for (int round = 0; round < 200; ++round)
        {
            const auto channel = 1 + round % 16;
            for (int note = 0; note < 128; note += 3)
                send (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100));
            for (int note = 0; note < 128; note += 3)
                send (juce::MidiMessage::noteOff (channel, note));
            if (round % 50 == 49)
                send (juce::MidiMessage::allNotesOff (channel));
        }
        producing = false;
    });

    std::bitset<16 * 128> held;
    const auto apply = [&held] (const juce::uint8* data, int) {
        const juce::MidiMessage m (data, 3);
        // The key is (channel − 1) × 128 + note; all-notes-off uses the channel's base key and
        // clears its 128 keys.
        const auto key = (size_t) ((m.getChannel() - 1) * 128 + (m.isAllNotesOff() ? 0 : m.getNoteNumber()));
        if (m.isNoteOn())
            held.set (key);
        else if (m.isNoteOff())
            held.reset (key);
        else if (m.isAllNotesOff())
            for (size_t note = 0; note < 128; ++note)
                held.reset (key + note);
    };

    for (bool last = false; ! last;)
    {
        // last is read before draining: once the producer has stopped, this pass drains everything
        // it wrote, and the loop then ends.
        last = ! producing.load();
        // holding is sampled before the fifo is read. While the store holds anything the producer
        // writes nothing to the fifo, so what is read here predates the kept releases, which are
        // applied after it.
        const auto holding = kept.isHolding();
        fifo.read (fifo.getNumReady()).forEach ([&] (int index) { apply (slots[(size_t) index].data(), 3); });
        // A slow hand-over gives the producer time to queue and keep again
        // meanwhile, which must not reorder a key's press and release.
        if (holding)
            kept.takeAll ([&apply] (const juce::uint8* data, int numBytes) {
                apply (data, numBytes);
                std::this_thread::yield();
            });
        std::this_thread::yield();
    }
    producer.join();

    // A loss shows the fifo really overflowed; with only note-ons ever lost, no release goes
    // missing and every key must end up released.
    EXPECT_GT (lost, 0) << "the queue was full at times";
    EXPECT_EQ (held.count(), 0u);
}
