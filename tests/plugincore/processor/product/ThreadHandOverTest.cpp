#include "AnalogProcessorFixture.h"
#include "support/WaitUntil.h"

#include <atomic>
#include <thread>

using processortest::AnalogProcessorFixture;

namespace
{
using ThreadHandOver = AnalogProcessorFixture;
}

// Plays the processor from a second thread, as an audio device would, while
// the message thread edits, learns, loads and releases. Meant to be run under
// ThreadSanitizer as well: every hand-over between the two must be race-free.
TEST_F (ThreadHandOver, AudioAndMessageThreadsShareTheProcessorWithoutRacesOrLostEffects)
{
    processor.midiMap.midiAssignments = { { 1, 20, "Filter1 Frequency" } };
    processor.midiMap.rewriteTrees();
    processor.midiMap.addMidiVectorParams ("Master Volume");
    processor.midiMap.learnArmed = true;
    processor.savePreset ([] {
        preset p;
        p.name = "Threads";
        p.bank = "User";
        return p;
    }());
    const auto presetFile = processortest::userPresetsFolder().getChildFile ("User/Threads.Velmora").getFullPathName();

    processor.prepareToPlay (44100.0, 64);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        for (int i = 0; running.load(); ++i)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + i % 24, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (i + 12) % 24), 1);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, i % 128), 2);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, i % 128), 3);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (i * 97) % 16384), 4);
            // Learning is armed: the last controller of each block is the one
            // "Master Volume" ends up with.
            midi.addEvent (juce::MidiMessage::controllerEvent (3, 33, 1), 5);
            processor.processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    for (int round = 0; round < 40; ++round)
    {
        processor.handleAudioThreadRequests();
        setParameter ("Osc1 Level", (float) (round % 10) / 10.0f);
        processor.keyboardState.noteOn (1, 60 + round % 12, 0.8f);
        processor.keyboardState.noteOff (1, 60 + (round + 6) % 12, 0.0f);
        processor.parameterMap.setMidiRange (processor.parameterMap.indexOf ("Filter1 Frequency"), 100.0f, 20000.0f);
        if (round % 10 == 0)
            processor.loadPreset (presetFile);
        if (round % 7 == 0)
            processor.releaseKeyState();
        processor.updateState();
        processortest::runMessageLoop (5);
    }

    // At least one whole block after the last load, however the two threads
    // were scheduled, so its learn capture is there to apply.
    const auto seen = blocks.load();
    const auto caughtUp = testsupport::waitUntil ([&] { return blocks.load() >= seen + 2; });

    running = false;
    audio.join();
    ASSERT_TRUE (caughtUp) << "the audio thread played no two blocks after the last load";
    processor.handleAudioThreadRequests();

    const auto learned = std::find_if (processor.midiMap.midiAssignments.begin(), processor.midiMap.midiAssignments.end(),
                                       [] (const auto& v) { return v.parameterId == "Master Volume"; });
    ASSERT_NE (learned, processor.midiMap.midiAssignments.end());
    EXPECT_EQ (learned->channel, 3);
    EXPECT_EQ (learned->controller, 33);
}
