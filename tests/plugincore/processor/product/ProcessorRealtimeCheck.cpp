// The processor's real-time promise, checked: an audio block takes no memory
// from the heap and no lock, with device MIDI and on-screen keys both arriving.
//
// The counting itself is in tests/support/RealtimeCounters.

#include <gtest/gtest.h>

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"

#include "plugincore/processor/ProcessorFolders.h"

#include "support/RealtimeCounters.h"

using testsupport::RealtimeCounter;

TEST (ProcessorRealtime, TheCountersSeeOperatorNewAGrowingMidiBufferAndALock)
{
    juce::MidiBuffer midi;
    long counted = 0;
    {
        RealtimeCounter counter;
        auto* numbers = new int[100];
        testsupport::keptAllocation.store (numbers); // kept, so the pair is not optimised away
        delete[] numbers;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        counted = counter.allocations();
    }
    EXPECT_EQ (counted, 2);

    juce::CriticalSection section;
    long locked = 0;
    {
        RealtimeCounter counter;
        const juce::ScopedLock lock (section);
        locked = counter.locks();
    }
    EXPECT_EQ (locked, 1);
}

TEST (ProcessorRealtime, BlocksWithDeviceMidiWheelsOnScreenKeysLearningAndSoundOffNeitherAllocateNorLock)
{
    processortest::resetFolders();
    // Program 0 loads a preset: its load replaces the sound, whose notes
    // fade out before the engine starts afresh.
    processortest::writeFactoryPreset ("Alpha");
    auto processor = createAnalogPluginProcessor();
    processor->prepareToPlay (44100.0, 256);

    // Learning stays armed, so every block captures controller 74 and maps it
    // by its own capture.
    processor->midiMap.addMidiVectorParams ("Filter1 Frequency");
    processor->midiMap.learnArmed = true;

    juce::AudioBuffer<float> audio (2, 256);
    {
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi); // first block outside the count
    }

    long allocated = 0, locked = 0;
    int notesPlayed = 0;
    for (int block = 0; block < 64; ++block)
    {
        // The message thread's side, outside the count: keys on screen and
        // the poll that shows device notes.
        for (int key = 0; key < 4; ++key)
            processor->keyboardState.noteOn (1, 72 + (block + key) % 12, 0.9f);
        processor->keyboardState.noteOff (1, 72 + block % 12, 0.0f);
        if (block % 3 == 0)
            processor->keyboardState.allNotesOff (1);
        processor->handleAudioThreadRequests();

        // A fresh buffer each time, as tight as a host may hand it: adding
        // the on-screen keys to it would make it grow.
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (2, 40 + block % 24, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOff (2, 40 + (block + 12) % 24), 3);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, block * 100), 6);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block), 7);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, block), 7);
        midi.addEvent (juce::MidiMessage::programChange (1, 0), 8);

        // Later in the block, reached between the engine's chunks: a note
        // shorter than a chunk, a wheel, the release of a held note.
        midi.addEvent (juce::MidiMessage::noteOn (3, 84, (juce::uint8) 127), 100);
        midi.addEvent (juce::MidiMessage::noteOff (3, 84), 101);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383 - block * 100), 170);
        midi.addEvent (juce::MidiMessage::noteOff (2, 40 + (block + 20) % 24), 250);
        if (block % 8 == 7)
            midi.addEvent (juce::MidiMessage::allNotesOff (2), 5);
        if (block % 8 == 3)
            midi.addEvent (juce::MidiMessage::allSoundOff (4), 5);

        // Now and then a burst longer than any queue on the way.
        if (block % 16 == 10)
            for (int i = 0; i < 1500; ++i)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36 + i % 60, (juce::uint8) (i % 120 < 60 ? 100 : 0)), 10);

        // A device may send system-exclusive data between notes; a message
        // object built from it would live on the heap.
        const juce::uint8 sysex[32] {};
        midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 9);

        // Now and then the sound goes off for a few blocks (each one resets the engine).
        processor->soundOff = block % 16 >= 13;

        RealtimeCounter counter;
        processor->processBlock (audio, midi);
        allocated += counter.allocations();
        locked += counter.locks();
        notesPlayed += processor->midiDispatcher->heldNotes.size() > 0 ? 1 : 0;
    }

    EXPECT_EQ (allocated, 0);
    EXPECT_EQ (locked, 0);
    EXPECT_GT (notesPlayed, 0);
}
