#include <gtest/gtest.h>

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
    EXPECT_EQ (p.currentPresetName, "HN - Quillon");
    EXPECT_FALSE (p.pendingDefaultPresetActive);

    p.selectPreset (-1.0f, "A", {});
    juce::MemoryBlock state;
    p.getStateInformation (state);

    auto restored = makeTestProcessor ({ "A", "HN - Quillon" });
    restored->setStateInformation (state.getData(), (int) state.getSize());
    restored->handleAsyncUpdate();
    EXPECT_EQ (restored->engineDataLoads, 1) << "the state's engine data only";
    EXPECT_EQ (restored->currentPresetName, "A");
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
    EXPECT_EQ (restored->currentPresetName, "");
}

TEST (ParameterFlow, GetFloatValueReadsInParameterUnitsAndRefusesUnknownIdentifiers)
{
    auto owner = makeTestProcessor();
    owner->parametersById.at ("Mod-Wheel")->setValueNotifyingHost (1.0f);
    EXPECT_FLOAT_EQ (owner->getFloatValue ("Mod-Wheel"), 127.0f);
    EXPECT_FLOAT_EQ (owner->getFloatValue ("PitchBend"), 512.0f);
    EXPECT_THROW (owner->getFloatValue ("No such parameter"), std::out_of_range);
}
