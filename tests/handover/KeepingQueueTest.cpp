#include <gtest/gtest.h>

#include "handover/KeepingQueue.h"
#include "handover/KeptMidi.h"
#include "support/SanitizerBuild.h"
#include "support/WaitUntil.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <bitset>
#include <cstring>
#include <thread>

using handover::ShortMidiMessage;

namespace
{
/** A MIDI queue as the player and the on-screen keys have it, with the room
    given, and the keys its consumer holds. */
template <std::size_t capacity, typename PauseBeforePush = handover::NoPauseBeforePush>
struct MidiHandOver
{
    bool send (const juce::MidiMessage& m)
    {
        ShortMidiMessage message;
        message.size = (std::uint8_t) m.getRawDataSize();
        std::memcpy (message.bytes.data(), m.getRawData(), message.size);
        return queue.send (message);
    }

    /** One drain; `whileTakingKept` runs inside it, after the first kept
        message was handed out. */
    template <typename During>
    void drain (During&& whileTakingKept)
    {
        bool first = true;
        queue.drain ([this] (const ShortMidiMessage& m) { apply (m.bytes.data()); },
                     [&] (const std::uint8_t* data, int) {
                         apply (data);
                         ++handedFromKept;
                         if (std::exchange (first, false))
                             whileTakingKept();
                     });
    }

    void drain()
    {
        drain ([] {});
    }

    void apply (const std::uint8_t* data)
    {
        const juce::MidiMessage m (data, 3);
        const auto key = (size_t) ((m.getChannel() - 1) * 128 + (m.isAllNotesOff() ? 0 : m.getNoteNumber()));
        if (m.isNoteOn())
            held.set (key);
        else if (m.isNoteOff())
            held.reset (key);
        else if (m.isAllNotesOff())
            for (size_t note = 0; note < 128; ++note)
                held.reset (key + note);
    }

    handover::KeepingQueue<ShortMidiMessage, capacity, handover::KeptMidi, PauseBeforePush> queue;
    std::bitset<16 * 128> held;
    int handedFromKept = 0;
};

/** Stops the producer thread that asks for it, at its next push, between its
    look at the store and the push, until the test lets it go on. */
struct PauseOnce
{
    static inline thread_local bool asked = false;
    static inline std::atomic<bool> paused { false }, goOn { false };

    static void pause() noexcept
    {
        if (! std::exchange (asked, false))
            return;

        paused = true;
        while (! goOn.load())
            std::this_thread::yield();
    }
};
} // namespace

// While the consumer hands over what a full queue kept, the producer lets a
// key go: one it pressed then with the queue full again, or one whose press
// was kept before. The release must reach the consumer after the note-on (or
// the note-on be lost): never before it, which would leave the key held for
// good. Both sides run on one thread here, so the hand-over is interrupted at
// the same place every time: after the first kept message, with the key's
// release and press still to come in the same take.
TEST (KeepingQueue, AReleaseIsNeverHandedOverBeforeItsNoteOnWhenBothAreSentDuringAHandOver)
{
    constexpr std::size_t capacity = 4;
    constexpr int channel = 16, key = 127;

    struct Case
    {
        const char* name;
        bool pressedBefore; ///< the key's note-on is kept before the hand-over
        bool pressedDuring; ///< the key's note-on is sent during it
    };

    for (const auto& c : { Case { "pressed and released during the hand-over", false, true },
                           Case { "pressed before it, released during it", true, false } })
    {
        MidiHandOver<capacity> handOver;
        const auto fill = [&handOver] {
            for (std::size_t i = 0; i < capacity; ++i)
                handOver.send (juce::MidiMessage::noteOff (1, 1));
        };

        fill();
        handOver.send (juce::MidiMessage::noteOff (1, 0)); // kept: the queue is full
        if (c.pressedBefore)
            handOver.send (juce::MidiMessage::noteOn (channel, key, (juce::uint8) 100));

        bool released = false;
        handOver.drain ([&] {
            released = true;
            if (c.pressedDuring)
                handOver.send (juce::MidiMessage::noteOn (channel, key, (juce::uint8) 100));
            fill();
            handOver.send (juce::MidiMessage::noteOff (channel, key));
        });
        for (int drain = 0; drain < 3; ++drain)
            handOver.drain();

        ASSERT_TRUE (released) << c.name;
        EXPECT_EQ (handOver.held.count(), 0u) << c.name << ": a release was handed over before its note-on";
        EXPECT_TRUE (handOver.send (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100))) << "the queue takes messages again";
    }
}

// A key held down is let go while the consumer hands over what a full queue
// kept, after the take has passed the place its release is kept in. The
// store must go on holding, so that a later drain hands the release over:
// stopping at the end of that take would leave it kept for good, and the key
// held.
TEST (KeepingQueue, AReleaseKeptWhileTheKeptAreTakenIsHandedOverByALaterDrain)
{
    constexpr std::size_t capacity = 4;
    constexpr int key = 2;
    MidiHandOver<capacity> handOver;

    handOver.send (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100));
    handOver.drain();
    ASSERT_TRUE (handOver.held.test (key));

    for (std::size_t i = 0; i < capacity; ++i)
        handOver.send (juce::MidiMessage::noteOff (1, 1));
    handOver.send (juce::MidiMessage::noteOff (1, 0)); // kept: the queue is full

    handOver.drain ([&handOver] { handOver.send (juce::MidiMessage::noteOff (1, key)); });
    for (int drain = 0; drain < 3; ++drain)
        handOver.drain();

    EXPECT_FALSE (handOver.held.test (key)) << "the release kept during the take was never handed over";
}

// A producer floods a queue far too small for it with presses and releases
// of every key, and at the end presses one round of keys and holds them,
// while the consumer drains it now and then (from the producer's first
// round on, which alone overfills the queue). Whatever the interleaving, no
// key is left held that the producer let go; the keys it holds may be down
// (a press that crossed a hand-over may be lost, never kept past its
// release). Meant for ThreadSanitizer too.
TEST (KeepingQueue, NoKeyIsLeftHeldThatWasLetGoHoweverOftenTheQueueIsFullWithTheConsumerOnAnotherThread)
{
    MidiHandOver<16> handOver;
    std::atomic<bool> producing { true };
    std::atomic<int> roundsSent { 0 };
    std::bitset<16 * 128> heldAtTheEnd;

    std::thread producer ([&] {
        constexpr int rounds = 200;
        for (int round = 0; round <= rounds; ++round)
        {
            const auto channel = 1 + round % 16;
            for (int note = 0; note < 128; note += 3)
                handOver.send (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100));
            if (round == rounds)
                break;
            for (int note = 0; note < 128; note += 3)
                handOver.send (juce::MidiMessage::noteOff (channel, note));
            if (round % 50 == 49)
                handOver.send (juce::MidiMessage::allNotesOff (channel));
            ++roundsSent;
        }
        for (int note = 0; note < 128; note += 3)
            heldAtTheEnd.set ((size_t) ((rounds % 16) * 128 + note));
        producing = false;
    });

    testsupport::waitUntil ([&] { return roundsSent.load() > 0 || ! producing.load(); });
    for (bool last = false; ! last;)
    {
        last = ! producing.load();
        // A slow hand-over gives the producer time to queue and keep again
        // meanwhile, which must not reorder a key's press and release.
        handOver.drain ([] { std::this_thread::yield(); });
        std::this_thread::yield();
    }
    producer.join();
    handOver.drain();

    EXPECT_GT (handOver.handedFromKept, 0) << "the queue was full at times";
    EXPECT_EQ ((handOver.held & ~heldAtTheEnd).count(), 0u) << "keys left held that were let go";
}

// Two producers send at once, as two MIDI inputs would: one plays and lets go
// keys, the other floods the queue with releases of a key the first never
// plays, so the queue is full and emptied again all the while, and each take
// of what it kept starts with a release and pauses there. A note-on pushed
// just as the queue starts holding must still reach the consumer before the
// release its producer sends next, whichever of the two saw the queue full.
// Meant for ThreadSanitizer too.
TEST (KeepingQueue, NoKeyIsLeftHeldThatWasLetGoWhenTwoProducersSendAtOnce)
{
    constexpr int rounds = testsupport::sanitizerBuild ? 200 : 2000;
    int roundsLeavingAKeyHeld = 0, roundsHandingOverKept = 0;

    for (int round = 0; round < rounds; ++round)
    {
        MidiHandOver<4> handOver;
        std::atomic<int> producing { 2 };

        std::thread player ([&] {
            for (int note = 1; note < 128; ++note)
            {
                handOver.send (juce::MidiMessage::noteOn (2, note, (juce::uint8) 100));
                handOver.send (juce::MidiMessage::noteOff (2, note));
            }
            --producing;
        });
        std::thread flooder ([&] {
            for (int release = 0; release < 256; ++release)
                handOver.send (juce::MidiMessage::noteOff (1, 0));
            --producing;
        });

        while (producing.load() > 0)
            handOver.drain ([] { std::this_thread::yield(); });
        player.join();
        flooder.join();
        for (int drain = 0; drain < 3; ++drain)
            handOver.drain();

        roundsLeavingAKeyHeld += handOver.held.any() ? 1 : 0;
        roundsHandingOverKept += handOver.handedFromKept > 0 ? 1 : 0;
    }

    EXPECT_GT (roundsHandingOverKept, 0) << "the queue was full at times";
    EXPECT_EQ (roundsLeavingAKeyHeld, 0) << "rounds of " << rounds << " that left a released key held";
}

// The moment the test above waits for the scheduler to bring about, made to
// happen on every run: one producer has looked at the store, found it empty,
// and is stopped before it pushes a note-on. The other fills the queue and
// keeps a release. The consumer drains, taking the store if it will; the
// stopped producer goes on during that take (or after the drain, if the
// consumer leaves the store for later), pushes its note-on and lets the key
// go. The release must not reach the consumer before the note-on.
TEST (KeepingQueue, AProducerStoppedBetweenItsLookAndItsPushNeverHasItsReleaseHandedOverFirst)
{
    constexpr std::size_t capacity = 4;
    MidiHandOver<capacity, PauseOnce> handOver;
    PauseOnce::paused = false;
    PauseOnce::goOn = false;

    std::thread player ([&handOver] {
        PauseOnce::asked = true;
        handOver.send (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100));
        handOver.send (juce::MidiMessage::noteOff (2, 60));
    });
    const auto letThePlayerGoOn = [&player] {
        PauseOnce::goOn = true;
        if (player.joinable())
            player.join();
    };

    ASSERT_TRUE (testsupport::waitUntil ([] { return PauseOnce::paused.load(); }));
    for (std::size_t i = 0; i <= capacity; ++i)
        handOver.send (juce::MidiMessage::noteOff (1, 0));
    EXPECT_TRUE (handOver.queue.isHolding()) << "the last release was kept: the queue was full";

    bool tookWhileStopped = false;
    handOver.drain ([&] {
        tookWhileStopped = true;
        letThePlayerGoOn();
    });
    letThePlayerGoOn();
    for (int drain = 0; drain < 3; ++drain)
        handOver.drain();

    EXPECT_FALSE (handOver.held.any()) << "the key was left held: its release was handed over before its note-on"
                                       << (tookWhileStopped ? ", by a take made while the producer was stopped before its push" : "");
}
