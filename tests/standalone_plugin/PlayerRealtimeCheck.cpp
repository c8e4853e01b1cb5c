// The standalone host's real-time promise, checked: the holder's block path
// (muting, player, processor) takes no memory from the heap and no lock on the
// audio thread while device MIDI arrives from another thread.

// The counting itself is in tests/support/RealtimeCounters; it counts only
// on the thread that plays the blocks, so the MIDI thread and JUCE's own
// threads may lock and allocate freely.

#include "HolderTestFixture.h"

#include "support/PumpUntil.h"
#include "support/RealtimeCounters.h"
#include "support/WaitUntil.h"

#include <thread>

using testsupport::RealtimeCounter;
using testsupport::HolderTest;

TEST (PlayerRealtime, TheCountersSeeAnAllocationAndALockOnTheCountingThread)
{
    long allocated = 0, locked = 0;
    {
        RealtimeCounter counter;
        auto* numbers = new int[100];
        testsupport::keptAllocation.store (numbers);
        delete[] numbers;
        const juce::CriticalSection section;
        const juce::ScopedLock lock (section);
        allocated = counter.allocations();
        locked = counter.locks();
    }
    EXPECT_EQ (allocated, 1);
    EXPECT_EQ (locked, 1);
}

TEST_F (HolderTest, PlaysBlocksWithoutAllocatingOrLockingWhileDeviceMidiArrivesFromAnotherThread)
{
    startHolder (2, { KRStandalonePluginHolder::PluginInOuts { 2, 2 } });
    holder->getMuteInputValue() = false;
    ASSERT_TRUE (testsupport::deliverPending());

    juce::AudioBuffer<float> input (2, 512), output (2, 512);
    input.clear();
    const auto block = [&] {
        holder->audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2,
                                                  output.getArrayOfWritePointers(), 2, 512, {});
    };
    block(); // the recording processor writes down its first block, outside the count

    std::atomic<bool> playing { true };
    std::atomic<int> sent { 0 };
    std::thread midiInput ([&] {
        while (playing)
        {
            auto note = juce::MidiMessage::noteOn (1, 60 + sent % 12, (juce::uint8) 100);
            note.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
            holder->getPlayer().handleIncomingMidiMessage (nullptr, note);

            // Now and then a burst longer than the player's queue, so that
            // its releases are kept aside and handed over.
            if (sent % 400 == 0)
                for (int i = 0; i < 3000; ++i)
                    holder->getPlayer().handleIncomingMidiMessage (
                        nullptr, juce::MidiMessage::noteOn (1 + i % 16, 36 + i % 60, (juce::uint8) (i % 120 < 60 ? 100 : 0)));

            ++sent;
            std::this_thread::sleep_for (std::chrono::microseconds (50));
        }
    });

    // The MIDI thread may start late on a loaded machine: the counted blocks
    // begin once it has sent its first note, so they meet its notes.
    if (! testsupport::waitUntil ([&] { return sent.load() > 0; }))
    {
        playing = false;
        midiInput.join();
        FAIL() << "the MIDI thread sent no note";
    }

    long allocated = 0, locked = 0;
    for (int i = 0; i < 200; ++i)
    {
        {
            RealtimeCounter counter;
            block();
            allocated += counter.allocations();
            locked += counter.locks();
        }
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    playing = false;
    midiInput.join();

    EXPECT_EQ (allocated, 0);
    EXPECT_EQ (locked, 0);
    EXPECT_GT (sent.load(), 0);
    EXPECT_GT (processor->midiEvents, 0);
}

TEST_F (HolderTest, TheSynthPlaysWithoutAllocatingOrLockingAfterTheDeviceChanges)
{
    system.deviceNames = { "Fake Device", "Second Device" };
    system.otherBufferSizes = { 256 };
    startHolderWithSynth();

    // clang-format off
    struct Change { const char* name; std::function<void (juce::AudioDeviceManager::AudioDeviceSetup&)> apply; };
    const Change changes[] = {
        { "another device", [] (auto& s) { s.outputDeviceName = s.inputDeviceName = "Second Device"; } },
        { "another buffer size", [] (auto& s) { s.bufferSize = 256; } },
        { "another sample rate", [] (auto& s) { s.sampleRate = 48000.0; } },
    };
    // clang-format on

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.name);
        auto& manager = holder->getDeviceManager();
        auto setup = manager.getAudioDeviceSetup();
        change.apply (setup);
        ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());

        const auto blockSize = manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples();
        juce::AudioBuffer<float> input (2, blockSize), output (2, blockSize);
        input.clear();

        // Every block from the first one on the new device, with notes
        // starting and ending on the way.
        long allocated = 0, locked = 0;
        for (int i = 0; i < 100; ++i)
        {
            auto message = i % 10 == 0 ? juce::MidiMessage::noteOn (1, 48 + i / 10, (juce::uint8) 100)
                                       : juce::MidiMessage::noteOff (1, 48 + i / 10 - 1);
            message.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
            holder->getPlayer().handleIncomingMidiMessage (nullptr, message);

            RealtimeCounter counter;
            holder->audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2,
                                                      output.getArrayOfWritePointers(), 2, blockSize, {});
            allocated += counter.allocations();
            locked += counter.locks();
        }

        EXPECT_EQ (allocated, 0);
        EXPECT_EQ (locked, 0);
        EXPECT_GT (output.getMagnitude (0, blockSize), 0.0f) << "the synth should be sounding";
    }
}
