/*
 * Runs MIDI learn and controller mapping through a whole test processor. Controller messages go in
 * through runBlock, and handleAudioThreadRequests then does the message-thread half. The tests
 * check that a learn takes effect only once that message side runs, and that a mapped controller
 * scales 0..127 into the user's MIDI range. They also check that channel and controller must both
 * match, and that the message which completes a learn already moves its parameter in the same
 * block, even after a flood larger than the learn queue.
 */
#include <gtest/gtest.h>

#include "TestProcessor.h"

using processortest::runBlock;
using KRUtilities::Vector3D;

namespace
{
// Each test gets a fresh processor. The reference aliases the owned object and is declared after
// owner, so it is bound only once owner has been built.
struct LearnAndMapping : ::testing::Test
{
    std::unique_ptr<processortest::TestProcessor> owner = processortest::makeTestProcessor();
    processortest::TestProcessor& processor = *owner;

    // Sends one controller message in a block of its own, then runs the message-thread half, so
    // any learn or tree write the block asked for is applied by the time this returns.
    void controller (int channel, int number, int value)
    {
        runBlock (processor, { juce::MidiMessage::controllerEvent (channel, number, value) });
        processor.handleAudioThreadRequests();
    }
};
} // namespace

TEST_F (LearnAndMapping, ArmedLearnHandsTheControllerToTheMessageThreadWhichAssignsAndRewritesTheTrees)
{
    auto& map = processor.midiMap;
    // Entry 0 already holds controller 74 on channel 1. Learning 74 on channel 2 must still strip
    // it to -1,-1, as the expected table below shows.
    map.midiAssignments = { { 1, 74, "Resonance" }, { 3, 20, "Voices" } };
    map.rewriteTrees();
    // Adds a pending Cutoff entry at index 2, which the learned controller fills.
    map.addMidiVectorParams ("Cutoff");
    map.learnArmed = true;

    runBlock (processor, { juce::MidiMessage::controllerEvent (2, 74, 10) });
    EXPECT_EQ (map.midiAssignments[0], (Vector3D { 1, 74, "Resonance" })) << "the audio thread changes nothing";

    // Only now is the captured controller applied. The trees are rewritten with one indexed
    // property per entry, hence three channel properties and cc2/param2 for the new entry.
    processor.handleAudioThreadRequests();
    const std::vector<Vector3D> expected { { -1, -1, "Resonance" }, { 3, 20, "Voices" }, { 2, 74, "Cutoff" } };
    EXPECT_EQ (map.midiAssignments, expected);
    EXPECT_EQ (map.midiChannelsTree.getNumProperties(), 3);
    EXPECT_EQ ((int) map.midiCCsTree.getProperty ("cc2"), 74);
    EXPECT_EQ (map.midiParametersTree.getProperty ("param2").toString(), "Cutoff");

    // Still armed: the next controller re-assigns at once.
    controller (5, 21, 0);
    EXPECT_EQ (map.midiAssignments[2], (Vector3D { 5, 21, "Cutoff" }));

    // With learning off, the controller still reaches the audio side, but entry 2 keeps 5,21.
    map.learnArmed = false;
    controller (6, 22, 0);
    EXPECT_EQ (map.midiAssignments[2], (Vector3D { 5, 21, "Cutoff" }));
}

TEST_F (LearnAndMapping, MappedControllerDrivesTheParameterWithinTheUsersRange)
{
    struct Case
    {
        float userMin, userMax;
        int controllerValue;
        float expected; // -1: unchanged
    };

    // clang-format off
    const Case cases[] = {
        { 0.2f, 0.6f, 0, 0.2f },   { 0.2f, 0.6f, 127, 0.6f }, { 0.2f, 0.6f, 64, 0.2f + 0.4f * 64.0f / 127.0f },
        { 0.6f, 0.2f, 0, 0.6f },   { 0.6f, 0.2f, 127, 0.2f }, // reversed runs downwards
        { 0.4f, 0.4f, 90, -1.0f },                             // an empty range drives nothing
    };
    // clang-format on

    auto& map = processor.midiMap;
    // Only controller 20 on channel 1 is mapped, and only to Cutoff.
    map.midiAssignments = { { 1, 20, "Cutoff" } };
    map.rewriteTrees();
    const auto index = processor.parameterMap.indexOf ("Cutoff");
    auto* cutoff = processor.parametersById.at ("Cutoff");

    for (const auto& c : cases)
    {
        // Each case starts from 0.9, so a case that drives nothing shows as 0.9 unchanged.
        cutoff->setValueNotifyingHost (0.9f);
        processor.parameterMap.setMidiRange (index, c.userMin, c.userMax);
        // Cleared so that the write checked below comes from this case's block alone.
        processor.recorder.parameterWrites.clear();

        controller (1, 20, c.controllerValue);

        // Worked case: range 0.2..0.6 at controller 64 gives 0.2 + 0.4 * 64 / 127, about 0.4016.
        // The -1 cases expect the 0.9 set above.
        const auto expected = c.expected < 0.0f ? 0.9f : c.expected;
        EXPECT_NEAR (processor.getFloatValue ("Cutoff"), expected, 1e-5) << c.userMin << ".." << c.userMax << " cc " << c.controllerValue;

        if (c.expected >= 0.0f)
        {
            // The tree write reached the engine on the message thread.
            ASSERT_FALSE (processor.recorder.parameterWrites.empty());
            // The recorded write is expected at engine slot 0 and carries the same value the
            // parameter reached.
            EXPECT_EQ (processor.recorder.parameterWrites.back().first, 0);
            EXPECT_NEAR (processor.recorder.parameterWrites.back().second, expected, 1e-5);
        }
    }
}

TEST_F (LearnAndMapping, OnlyTheMatchingChannelAndControllerMoveAParameterAndOneControllerCanDriveSeveral)
{
    auto& map = processor.midiMap;
    // Two entries share controller 20 on channel 1, so one message must drive both Cutoff and
    // Resonance.
    map.midiAssignments = { { 1, 20, "Cutoff" }, { 1, 20, "Resonance" }, { 2, 21, "Voices" } };
    map.rewriteTrees();
    for (const auto* id : { "Cutoff", "Resonance" })
        processor.parametersById.at (id)->setValueNotifyingHost (0.5f);

    controller (2, 20, 127); // wrong channel
    EXPECT_FLOAT_EQ (processor.getFloatValue ("Cutoff"), 0.5f);

    controller (1, 20, 127);
    EXPECT_FLOAT_EQ (processor.getFloatValue ("Cutoff"), 1.0f);
    EXPECT_FLOAT_EQ (processor.getFloatValue ("Resonance"), 1.0f);
    EXPECT_FLOAT_EQ (processor.getFloatValue ("Voices"), 1.0f) << "untouched at its default";
}

// A controller sending every knob's position at once (on connecting, on a
// scene change): more messages in one block than the learn queue holds.
namespace
{
// Returns 300 copies of controller 20 on channel 1 followed by last, so last is the final message
// of an overfull block.
std::vector<juce::MidiMessage> dumpThen (const juce::MidiMessage& last)
{
    std::vector<juce::MidiMessage> block (300, juce::MidiMessage::controllerEvent (1, 20, 10));
    block.push_back (last);
    return block;
}
} // namespace

TEST_F (LearnAndMapping, TheControllerMessageThatCompletesLearningMovesItsParameterInTheSameBlock)
{
    struct Case
    {
        const char* what;
        std::vector<juce::MidiMessage> block;
        int learned;
    };

    const Case cases[] = {
        { "one message", { juce::MidiMessage::controllerEvent (2, 74, 127) }, 74 },
        {
            "two controllers in one block: the last one is learned",
            { juce::MidiMessage::controllerEvent (2, 74, 0), juce::MidiMessage::controllerEvent (2, 75, 127) },
            75,
        },
        { "a controller dump that fills the learn queue, then the knob turned", dumpThen (juce::MidiMessage::controllerEvent (2, 75, 127)), 75 },
        { "a dump, then a controller another entry had", dumpThen (juce::MidiMessage::controllerEvent (2, 74, 127)), 74 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& map = processor.midiMap;
        // Each case resets learning to off, with Resonance owning controller 74 on channel 2. The
        // first and last cases must take 74 from it.
        map.learnArmed = false;
        map.midiAssignments = { { 2, 74, "Resonance" } };
        map.rewriteTrees();
        for (const auto* id : { "Cutoff", "Resonance" })
        {
            processor.parametersById.at (id)->setValueNotifyingHost (0.5f);
            processor.valueTreeState->getParameterAsValue (id).setValue (0.5f); // as the framework's flush would
        }

        // Cutoff is added before arming, so it becomes the target of the block's controllers.
        map.addMidiVectorParams ("Cutoff");
        map.learnArmed = true;
        juce::MidiBuffer block;
        // Every event sits at sample position 0, so only their order in the buffer decides which
        // one comes last.
        for (const auto& m : c.block)
            block.addEvent (m, 0);
        runBlock (processor, block);
        processor.handleAudioThreadRequests();

        // The learning message always carries 127, so Cutoff reaches 1.0. Resonance must stay at
        // 0.5 in every case, even the second one, where a value-0 message on its controller 74
        // arrives while learning is armed.
        EXPECT_FLOAT_EQ (processor.getFloatValue ("Cutoff"), 1.0f) << "the learned parameter follows the message";
        EXPECT_FLOAT_EQ (processor.getFloatValue ("Resonance"), 0.5f) << "controller 74 was taken from it";
        // The new Cutoff entry is last and holds the last controller of the block.
        EXPECT_EQ (map.midiAssignments.back(), (Vector3D { 2, c.learned, "Cutoff" }));
    }
}
