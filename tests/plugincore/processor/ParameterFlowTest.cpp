#include <gtest/gtest.h>

#include <stdexcept>

#include "support/PumpUntil.h"

#include "TestProcessor.h"

using processortest::makeTestProcessor;

namespace
{
bool changedValue (juce::Value& v) { return static_cast<bool> (v.getValue()); }

/** Writes `value` (parameter units) into the parameter's node of the tree, as
    the framework's flush does after a knob move. */
void moveInTree (processortest::TestProcessor& p, const juce::String& id, float value)
{
    p.valueTreeState->getParameterAsValue (id).setValue (static_cast<double> (value));
}
} // namespace

TEST (ParameterFlow, ATreeChangeReachesTheEngineMarksThePresetAndAWheelOnlySignals)
{
    auto owner = makeTestProcessor();
    auto& p = *owner;
    const auto signalBefore = changedValue (p.presetChangedValue);

    moveInTree (p, "Resonance", 0.25f);
    EXPECT_TRUE (p.presetModified);
    EXPECT_NE (changedValue (p.presetChangedValue), signalBefore);
    ASSERT_FALSE (p.recorder.parameterWrites.empty());
    EXPECT_EQ (p.recorder.parameterWrites.back(), (std::pair<int, float> { 1, 0.25f }));
    EXPECT_TRUE (p.updatedIds.contains ("Resonance"));

    p.presetModified = false;
    const auto writes = p.recorder.parameterWrites.size();
    moveInTree (p, "Mod-Wheel", 64.0f);
    EXPECT_FALSE (p.presetModified) << "moving a wheel is not an edit";
    EXPECT_EQ (p.recorder.parameterWrites.size(), writes) << "wheels are not engine parameters";

    // A mapping tree's property is not a parameter: only the flags move.
    p.midiMap.midiChannelsTree.setProperty ("channel0", 3, nullptr);
    p.midiMap.saveState (*p.valueTreeState);
    p.midiMap.midiChannelsTree.setProperty ("channel0", 4, nullptr);
    EXPECT_TRUE (p.presetModified);
    EXPECT_EQ (p.recorder.parameterWrites.size(), writes);
}

TEST (ParameterFlow, AValueWrittenIntoTheTreeIsHeardByTheParametersListeners)
{
    // A mapped controller and a macro write the tree, not the parameter; the
    // editor's controls listen to the parameter.
    struct Listener : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float value) override { heard.add (value); }
        void parameterGestureChanged (int, bool) override {}
        juce::Array<float> heard;
    } listener;

    auto owner = makeTestProcessor();
    auto& p = *owner;
    auto* resonance = p.parametersById.at ("Resonance");
    resonance->addListener (&listener);

    moveInTree (p, "Resonance", 0.25f);
    EXPECT_EQ (listener.heard, juce::Array<float> ({ resonance->convertTo0to1 (0.25f) }));

    // A knob's own move comes back from the tree unchanged: heard once only.
    resonance->setValueNotifyingHost (resonance->convertTo0to1 (0.5f));
    moveInTree (p, "Resonance", 0.5f);
    EXPECT_EQ (listener.heard.size(), 2);

    resonance->removeListener (&listener);
}

TEST (ParameterFlow, InvertedParametersAreFlippedBothWays)
{
    auto owner = makeTestProcessor ({}, { "Cutoff" });
    auto& p = *owner;

    moveInTree (p, "Cutoff", 0.25f);
    EXPECT_EQ (p.recorder.parameterWrites.back(), (std::pair<int, float> { 0, 0.75f }));

    p.recorder.parameterWrites.clear();
    p.updateState();
    EXPECT_EQ (p.recorder.parameterWrites.front(), (std::pair<int, float> { 0, 0.75f }));

    p.recorder.values[0] = 0.75f;
    p.updateUIFromEngine();
    EXPECT_FLOAT_EQ (p.getFloatValue ("Cutoff"), 0.25f);
}

TEST (ParameterFlow, TheLoadingGuardKeepsLoadsFromCountingAsEditsUntilItsOneShotFires)
{
    auto owner = makeTestProcessor();
    auto& p = *owner;

    // A state load: the engine's values come back into the parameters.
    p.recorder.values[1] = 0.5f;
    p.setStateInformation (nullptr, 0);
    p.updateUIFromEngine();
    EXPECT_TRUE (p.presetLoading);

    p.recorder.parameterWrites.clear();
    moveInTree (p, "Cutoff", 0.3f);
    EXPECT_FALSE (p.presetModified);
    EXPECT_TRUE (p.recorder.parameterWrites.empty()) << "nothing goes back to the engine while loading";

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! p.presetLoading; }));
    EXPECT_FALSE (p.presetModified) << "the values of the load reached the tree before the guard ended";
    EXPECT_FLOAT_EQ ((float) p.valueTreeState->getParameterAsValue ("Resonance").getValue(), 0.5f);
    EXPECT_EQ (p.recorder.parameterWrites, (std::vector<std::pair<int, float>> { { 0, 0.3f } }))
        << "the change made meanwhile, and only that, reaches the engine as the guard ends";
    p.recorder.parameterWrites.clear();

    moveInTree (p, "Cutoff", 0.4f);
    EXPECT_TRUE (p.presetModified);
    EXPECT_FALSE (p.recorder.parameterWrites.empty());
}

TEST (ParameterFlow, MacrosReachTheirTargetsOnASkewedRangeWithoutEndlessReapplication)
{
    // Every tree change re-applies the macros, whose own writes are tree
    // changes. On a skewed range a value's trip through the range's
    // conversions often lands on a neighbouring number and from there back on
    // the first, so writes that chase an exact target can undo each other
    // for ever, each one deeper in the stack.
    processortest::resetFolders();
    processortest::TestProcessor p;
    p.cutoffRange = juce::NormalisableRange<float> (20.0f, 20000.0f, 0.0f, 0.3f);
    p.initialiseForHost();

    constexpr int givingUpAt = 1000; // tree changes for one move; far less stack than an overflow takes
    int changes = 0;
    p.onUpdate = [&changes] {
        if (++changes > givingUpAt)
            throw std::runtime_error ("endless macro re-application");
    };

    p.macroMap.setMacroGroup ("Cutoff", {}, false, p.macroMap.macroGroups[0]);
    moveInTree (p, "Macro 1", 0.0f);
    auto& working = *p.parameterMap.findRange ("Cutoff");
    working.macroMax = 1.0f;
    auto* cutoff = p.parametersById.at ("Cutoff");

    // Macro 1 at 0 drives "Cutoff" to the working range's lower end: 20 Hz
    // plus that proportion of the range, 10 Hz apart over the whole range.
    for (int k = 0; k < 2000; ++k)
    {
        working.macroMin = (float) k / 2000.0f;
        const auto target = 20.0f + working.macroMin * 19980.0f;
        changes = 0;

        try
        {
            moveInTree (p, "Resonance", k % 2 == 0 ? 0.25f : 0.75f); // any change re-applies the macros
        }
        catch (const std::runtime_error&)
        {
            FAIL() << "a move towards " << target << " Hz set off more than " << givingUpAt << " tree changes";
        }

        EXPECT_LE (changes, 3) << "the move, the macro's write and at most one write to bring a stale tree up to date";
        EXPECT_NEAR (cutoff->getValue(), cutoff->convertTo0to1 (target), 1.0e-5f) << target << " Hz";
    }
}

TEST (ParameterFlow, AOneShotThatFiresAfterTheProcessorIsGoneDoesNothing)
{
    // A timer started after the load's own one-shot, with a longer delay,
    // fires after it: the marker that the one-shot's time has come.
    const auto pastTheOneShot = std::make_shared<bool> (false);
    {
        auto owner = makeTestProcessor();
        owner->setStateInformation (nullptr, 0);
        juce::Timer::callAfterDelay (400, [pastTheOneShot] { *pastTheOneShot = true; });
    }
    EXPECT_TRUE (testsupport::pumpUntil ([pastTheOneShot] { return *pastTheOneShot; })); // would crash on a dangling processor
    EXPECT_TRUE (testsupport::deliverPending());
}

TEST (ParameterFlow, TheDefaultPresetLoadsOnceAndNotAfterARestoredState)
{
    auto owner = makeTestProcessor ({ "A", "HN - Quillon" });
    auto& p = *owner;

    p.handleAsyncUpdate();
    p.handleAsyncUpdate();
    EXPECT_EQ (p.engineDataLoads, 1);
    EXPECT_EQ (p.getPresetName(), "HN - Quillon");
    EXPECT_FALSE (p.pendingDefaultPresetActive);

    p.selectPreset (-1.0f, "A", {});
    juce::MemoryBlock state;
    p.getStateInformation (state);

    auto restored = makeTestProcessor ({ "A", "HN - Quillon" });
    restored->setStateInformation (state.getData(), (int) state.getSize());
    restored->handleAsyncUpdate();
    EXPECT_EQ (restored->engineDataLoads, 1) << "the state's engine data only";
    EXPECT_EQ (restored->getPresetName(), "A");
    EXPECT_TRUE (restored->pendingDefaultPresetName.isEmpty());
}

TEST (ParameterFlow, WithoutTheDefaultPresetTheInitialSoundIsSavedUnderNoPresetName)
{
    // Resources not installed, but a user preset exists: neither index 0 (the
    // first factory preset) nor -1 (the newest user preset) may name the
    // initial sound.
    using namespace processortest;
    resetFolders();
    const auto factoryFile = writeFactoryPreset ("A");
    writeFile (userPresetsFolder().getChildFile ("Mine/Bass.Velmora"), factoryFile.loadFileAsString());
    const auto start = [] {
        auto made = std::make_unique<TestProcessor>();
        made->initialiseForHost();
        return made;
    };

    auto owner = start();
    ASSERT_EQ (owner->userPresetNames, juce::StringArray ("Bass"));

    juce::MemoryBlock state;
    owner->getStateInformation (state);
    EXPECT_EQ (owner->engineDataLoads, 0);
    EXPECT_EQ (owner->getPresetName(), "");

    auto restored = start();
    restored->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (restored->getPresetName(), "");
}

TEST (ParameterFlow, GetFloatValueReadsInParameterUnitsAndRefusesUnknownIdentifiers)
{
    auto owner = makeTestProcessor();
    owner->parametersById.at ("Mod-Wheel")->setValueNotifyingHost (1.0f);
    EXPECT_FLOAT_EQ (owner->getFloatValue ("Mod-Wheel"), 127.0f);
    EXPECT_FLOAT_EQ (owner->getFloatValue ("PitchBend"), 512.0f);
    EXPECT_THROW (owner->getFloatValue ("No such parameter"), std::out_of_range);
}
