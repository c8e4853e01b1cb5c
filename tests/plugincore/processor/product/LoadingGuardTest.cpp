#include "AnalogProcessorFixture.h"

#include "analog_engine/AnalogParameterIndex.h"
#include "support/PumpUntil.h"

using processortest::AnalogProcessorFixture;
using processortest::userPresetsFolder;

// What happens around a preset load: changes made while the loading guard
// stands, and a state or preset taken before the parameters reached the tree.

namespace
{
struct LoadingGuard : AnalogProcessorFixture
{
    /** Saves the current sound as user preset `name` with macro 1 driving
        "Filter1 Frequency", then moves the sound away from it. */
    juce::String savePresetWithMacro (const juce::String& name)
    {
        processor.macroMap.setMacroGroup ("Filter1 Frequency", {}, false, processor.macroMap.macroGroups[0]);
        setParameter ("Filter1 Frequency", 0.2f);
        setParameter ("Amp1 Attack", 0.2f);

        preset p;
        p.name = name;
        p.bank = "User";
        processor.savePreset (p);

        setParameter ("Filter1 Frequency", 0.9f);
        setParameter ("Amp1 Attack", 0.9f);
        return userPresetsFolder().getChildFile ("User/" + name + ".Velmora").getFullPathName();
    }

    float engineNormalised (int index) { return processor.synthEngine.getParameterUnmapped (index); }

    float treeValue (const juce::XmlElement& state, const juce::String& id)
    {
        for (auto* param : state.getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == id)
                return (float) param->getDoubleAttribute ("value");

        ADD_FAILURE() << id;
        return -1.0f;
    }
};
} // namespace

TEST_F (LoadingGuard, ChangesMadeWhileItStandsReachTheEngineWhenItEnds)
{
    const auto path = savePresetWithMacro ("Sweep");

    processor.loadPreset (path);
    ASSERT_TRUE (processor.presetLoading);
    ASSERT_NEAR (engineNormalised (AnalogParam::amp1Attack), 0.2f, 1e-4);
    const auto loadedFrequency = engineNormalised (AnalogParam::filter1Frequency);

    // Within the 300 ms: a knob, and a macro driving another parameter.
    setParameter ("Amp1 Attack", 0.6f);
    setParameter ("Macro 1", 1.0f);
    EXPECT_NEAR (engineNormalised (AnalogParam::amp1Attack), 0.2f, 1e-4) << "held back while loading";
    EXPECT_EQ (engineNormalised (AnalogParam::filter1Frequency), loadedFrequency) << "held back while loading";

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! processor.presetLoading; }));
    EXPECT_NEAR (engineNormalised (AnalogParam::amp1Attack), 0.6f, 1e-4);
    EXPECT_NEAR (engineNormalised (AnalogParam::filter1Frequency),
                 processor.parametersById.at ("Filter1 Frequency")->getValue(), 1e-4);
    EXPECT_GT (std::abs (engineNormalised (AnalogParam::filter1Frequency) - loadedFrequency), 0.1f)
        << "the macro's target, not the preset's";

    // The next saved state carries the same values in its engine data.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_NEAR (xml->getChildByName ("EngineData")->getChildByName ("CommonData")->getDoubleAttribute ("Amp1Attack"),
                 engineValue (AnalogParam::amp1Attack), 1e-4);
}

TEST_F (LoadingGuard, AStateOrPresetTakenRightAfterALoadCarriesTheLoadedValues)
{
    const auto path = savePresetWithMacro ("Pluck");
    processor.loadPreset (path);

    const auto loaded = processor.parametersById.at ("Amp1 Attack")->convertFrom0to1 (0.2f);

    // No message loop has run: the framework's timer has not flushed the
    // parameters into the tree yet (copying the state flushes them).
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_NEAR (treeValue (*xml->getChildByName ("enginewrapperstate"), "Amp1 Attack"), loaded, 1e-3);

    preset copy;
    copy.name = "Pluck copy";
    copy.bank = "User";
    processor.savePreset (copy);
    const auto file = juce::parseXML (userPresetsFolder().getChildFile ("User/Pluck copy.Velmora"));
    ASSERT_NE (file, nullptr);
    EXPECT_NEAR (treeValue (*file->getChildByName ("enginewrapperstate"), "Amp1 Attack"), loaded, 1e-3);

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! processor.presetLoading; }));
    EXPECT_FALSE (processor.presetModified) << "the flush is part of the load, not an edit";
}

TEST_F (LoadingGuard, AProcessorDestroyedWithinItTakesItsTimerWithIt)
{
    // The guard's end toggles the preset-changed value; a watcher sharing its
    // source outlives the processor. A timer left behind would end the guard
    // of a processor that is gone (a use after free the address sanitizer
    // reports, and a toggle the watcher sees).
    juce::Value watcher;
    watcher.referTo (processor.presetChangedValue);
    int toggles = 0;
    struct Counting final : juce::Value::Listener
    {
        explicit Counting (int& n) : count (n) {}
        void valueChanged (juce::Value&) override { ++count; }
        int& count;
    } counting (toggles);
    watcher.addListener (&counting);

    processor.loadPreset ({});
    processor.setStateInformation (nullptr, 0);
    ASSERT_TRUE (processor.presetLoading);
    ASSERT_TRUE (testsupport::deliverPending());
    toggles = 0;
    owner.reset();

    // Past the guard's 300 ms (the wait is for nothing to happen), then every
    // message posted meanwhile.
    testsupport::pumpUntil ([&] { return toggles > 0; }, 600);
    ASSERT_TRUE (testsupport::deliverPending());
    EXPECT_EQ (toggles, 0) << "the guard ended for a processor that is gone";
    watcher.removeListener (&counting);
}
