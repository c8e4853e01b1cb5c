/*
 * Checks that KeptMidi keeps only the messages whose last state matters (releases, latest
 * controller, pitch and program values, and keys still down) and refuses the rest. It also checks
 * that everything kept is handed out once, in a fixed order by kind. A second test fills every
 * slot it can hold and checks that the hand-out never exceeds its most.
 */
#include <gtest/gtest.h>

#include "handover/KeptMidi.h"

#include <juce_audio_basics/juce_audio_basics.h>

using handover::KeptMidi;

namespace
{
// Passes the raw bytes, as a queue would, and returns whether the message was kept.
bool keep (KeptMidi& kept, const juce::MidiMessage& m) { return kept.keep (m.getRawData(), m.getRawDataSize()); }

std::vector<juce::String> takeAll (KeptMidi& kept)
{
    std::vector<juce::String> taken;
    // Each handed-out message becomes its description, so both content and order compare as
    // strings.
    kept.takeAll ([&taken] (const std::uint8_t* data, int numBytes) { taken.push_back (juce::MidiMessage (data, numBytes).getDescription()); });
    return taken;
}
} // namespace

TEST (KeptMidi, KeepsTheReleasesTheLatestValuesAndTheKeysLeftDownAndHandsThemOutInOneOrder)
{
    const juce::uint8 sysex[4] {};

    struct Case
    {
        juce::MidiMessage message;
        bool kept;
    };

    // Traced through: the note-on at velocity 0 is kept as the release of 1/64. The press of 9/60
    // is forgotten by the all-sound-off on channel 7, which clears every earlier press on any
    // channel. The press of 2/70 is forgotten by a release of key 70 on channel 4. Channel 2's
    // program 40 gives way to the later program change on channel 1.
    const Case cases[] = {
        { juce::MidiMessage::programChange (2, 40), true },
        { juce::MidiMessage::allSoundOff (2), true },
        { juce::MidiMessage::noteOff (16, 127), true },
        { juce::MidiMessage::noteOn (1, 64, (juce::uint8) 0), true }, // a release
        { juce::MidiMessage::pitchWheel (3, 16383), true },
        { juce::MidiMessage::controllerEvent (1, 7, 90), true },
        { juce::MidiMessage::allNotesOff (3), true },
        { juce::MidiMessage::noteOff (1, 5), true },
        { juce::MidiMessage::noteOff (1, 5), true },             // twice: one release
        { juce::MidiMessage::controllerEvent (1, 7, 20), true }, // replaces 90
        { juce::MidiMessage::pitchWheel (3, 8192), true },       // replaces the full bend
        { juce::MidiMessage::controllerEvent (16, 64, 127), true },
        { juce::MidiMessage::programChange (1, 3), true },              // the last program change, whatever its channel
        { juce::MidiMessage::noteOn (9, 60, (juce::uint8) 100), true }, // up again below
        { juce::MidiMessage::allSoundOff (7), true },                   // on another channel: forgets every press before it
        { juce::MidiMessage::noteOn (2, 70, (juce::uint8) 80), true },  // up again below
        { juce::MidiMessage::noteOff (4, 70), true },                   // on another channel: forgets it
        { juce::MidiMessage::noteOff (3, 61), true },
        { juce::MidiMessage::noteOn (3, 61, (juce::uint8) 30), true }, // after its release: down
        { juce::MidiMessage::noteOn (3, 61, (juce::uint8) 40), true }, // the later velocity
        { juce::MidiMessage::aftertouchChange (1, 60, 10), false },
        { juce::MidiMessage::channelPressureChange (1, 10), false },
        { juce::MidiMessage::midiClock(), false },
        { juce::MidiMessage::createSysExMessage (sysex, 4), false },
    };

    KeptMidi kept;
    for (const auto& c : cases)
        EXPECT_EQ (keep (kept, c.message), c.kept) << c.message.getDescription();

    // Order: releases by channel, then note; all-notes-off; all-sound-off by channel; controllers;
    // pitch wheel; program change; and last the presses still down.
    const std::vector<juce::String> expected {
        juce::MidiMessage::noteOff (1, 5).getDescription(),
        juce::MidiMessage::noteOff (1, 64).getDescription(),
        juce::MidiMessage::noteOff (3, 61).getDescription(),
        juce::MidiMessage::noteOff (4, 70).getDescription(),
        juce::MidiMessage::noteOff (16, 127).getDescription(),
        juce::MidiMessage::allNotesOff (3).getDescription(),
        juce::MidiMessage::allSoundOff (2).getDescription(),
        juce::MidiMessage::allSoundOff (7).getDescription(),
        juce::MidiMessage::controllerEvent (1, 7, 20).getDescription(),
        juce::MidiMessage::controllerEvent (16, 64, 127).getDescription(),
        juce::MidiMessage::pitchWheel (3, 8192).getDescription(),
        juce::MidiMessage::programChange (1, 3).getDescription(),
        juce::MidiMessage::noteOn (3, 61, (juce::uint8) 40).getDescription(),
    };
    EXPECT_EQ (takeAll (kept), expected);
    // A second take finds the store empty, so nothing is handed out twice.
    EXPECT_TRUE (takeAll (kept).empty()) << "taken once";
}

TEST (KeptMidi, HandsOutNoMoreThanItsMostWhenEverythingIsKept)
{
    KeptMidi kept;
    for (int channel = 1; channel <= 16; ++channel)
    {
        for (int number = 0; number < 128; ++number)
        {
            keep (kept, juce::MidiMessage::noteOff (channel, number));
            keep (kept, juce::MidiMessage::controllerEvent (channel, number, 1));
        }
        keep (kept, juce::MidiMessage::pitchWheel (channel, 1));
        keep (kept, juce::MidiMessage::programChange (channel, 1));
    }
    // Pressing every key after its release leaves both the release and the press kept, which is
    // the fullest store these messages can make.
    for (int channel = 1; channel <= 16; ++channel)
        for (int note = 0; note < 128; ++note)
            keep (kept, juce::MidiMessage::noteOn (channel, note, (juce::uint8) 1)); // after every release

    // Even this fullest store hands out exactly maxItems messages.
    EXPECT_EQ (takeAll (kept).size(), KeptMidi::maxItems);
}
