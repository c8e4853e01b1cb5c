/*
 * Checks the synth processor's parameter records and host parameters. The list holds 165 engine
 * parameters in engine-index order, followed by six base records. Host parameters must follow the
 * same order, with names, labels and parametersById entries matching. The tests also cover
 * defaults, the macros' step of 2, which ids can be macro- or MIDI-mapped, and the state the
 * factory leaves: names, the pending default preset, the factory presets the fixture wrote (Alpha
 * and Beta), the bus layout and the parsed skin.
 */
#include "AnalogProcessorFixture.h"

#include "plugincore/processor/BaseParameters.h"

using processortest::AnalogProcessorFixture;

namespace
{
using ParameterList = AnalogProcessorFixture;
}

TEST_F (ParameterList, HasTheEngineParametersInIndexOrderThenTheSixBaseRecords)
{
    const auto& list = processor.parameterMap.parameterRanges;
    // 171 = 165 engine parameters + 6 base records.
    ASSERT_EQ (list.size(), 171u);

    for (int i = 0; i < 165; ++i)
    {
        const auto engine = processor.synthEngine.getParamByIndex (i);
        const auto& r = list[(size_t) i];
        EXPECT_EQ (r.id, juce::String (engine.name));
        EXPECT_EQ (r.name, r.id);
        EXPECT_EQ (r.engineIndex, i);
        EXPECT_TRUE (r.sentToEngine);
        EXPECT_EQ (r.minValue, engine.minValue);
        EXPECT_EQ (r.maxValue, engine.maxValue);
        EXPECT_EQ (r.defaultValue, engine.defaultValue);
        EXPECT_EQ (r.macroMin, engine.minValue);
        EXPECT_EQ (r.macroMax, engine.maxValue);
        // No engine parameter starts inverted.
        EXPECT_FALSE (r.inverted);
    }

    // Expected values for each base record, in list order.
    struct Base
    {
        const char* id;
        float max, def;
        bool buttons;
        int engineIndex;
        float macroMax;
    };
    // The macros differ from the wheels: they are button-controlled, use engine index 0, and have
    // a macro maximum of 0.
    const Base base[] = {
        { "Mod-Wheel", 127, 0, false, -1, 127 },
        { "PitchBend", 1024, 512, false, -1, 1024 },
        { "Macro 1", 64, 0, true, 0, 0 },
        { "Macro 2", 64, 0, true, 0, 0 },
        { "Macro 3", 64, 0, true, 0, 0 },
        { "Macro 4", 64, 0, true, 0, 0 },
    };

    for (size_t k = 0; k < 6; ++k)
    {
        // Base records sit right after the 165 engine ones, at 165..170.
        const auto& r = list[165 + k];
        EXPECT_EQ (r.id, base[k].id);
        EXPECT_EQ (r.minValue, 0.0f);
        EXPECT_EQ (r.maxValue, base[k].max);
        EXPECT_EQ (r.defaultValue, base[k].def);
        EXPECT_FALSE (r.sentToEngine);
        EXPECT_EQ (r.buttonControlled, base[k].buttons);
        EXPECT_EQ (r.engineIndex, base[k].engineIndex);
        EXPECT_EQ (r.macroMin, 0.0f);
        EXPECT_EQ (r.macroMax, base[k].macroMax);
    }

    // Both copies agree at the start.
    ASSERT_EQ (processor.parameterMap.parameterLimits.size(), 171u);
    // The limits copy has the same length and ends with the same last record, Macro 4.
    EXPECT_EQ (processor.parameterMap.parameterLimits[170].id, "Macro 4");
}

TEST_F (ParameterList, HostParametersFollowTheListOrderWithTheirRangesAndDefaults)
{
    const auto& host = processor.getParameters();
    ASSERT_EQ (host.size(), 171);
    // Every host parameter is reachable by id, with no duplicate ids collapsing the map.
    EXPECT_EQ (processor.parametersById.size(), 171u);

    for (int i = 0; i < host.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (host[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->paramID, processor.parameterMap.parameterRanges[(size_t) i].id);
        // Both name and label are the parameter id.
        EXPECT_EQ (p->getName (100), p->paramID);
        EXPECT_EQ (p->getLabel(), p->paramID);
        EXPECT_EQ (processor.parametersById.at (p->paramID), p);
    }

    EXPECT_FLOAT_EQ (processor.getFloatValue ("PitchBend"), 512.0f);
    EXPECT_FLOAT_EQ (processor.getFloatValue ("Mod-Wheel"), 0.0f);
    auto* macro = processor.parametersById.at ("Macro 3");
    // The host reads 32, the middle of 0..64, even though the list record's default is 0.
    EXPECT_FLOAT_EQ (processor.getFloatValue ("Macro 3"), 32.0f);
    EXPECT_FLOAT_EQ (macro->getNormalisableRange().interval, 2.0f);
    for (const auto normalised : { 0.0f, 0.13f, 0.51f, 0.77f, 1.0f })
        EXPECT_EQ (std::fmod (macro->convertFrom0to1 (normalised), 2.0f), 0.0f) << "macros move in steps of 2";
    // Half-way gives 32, printed with two decimals.
    EXPECT_EQ (macro->getText (0.5f, 100), "32.00");
    // Text with a unit suffix parses to its leading number, 12.5.
    EXPECT_FLOAT_EQ (macro->getValueForText ("12.5 dB"), macro->convertTo0to1 (12.5f));
}

TEST_F (ParameterList, MacroMappingExcludesTheWheelsAndTheSectionSelector)
{
    // Ids match exactly: the upper-case "1GROUP_Selection" and the empty id both count as
    // mappable.
    const std::pair<const char*, bool> cases[] = {
        { "PitchBend", false },
        { "Mod-Wheel", false },
        { "1group_Selection", false },
        { "1group_Selection_Master", false },
        { "Macro 1", true },
        { "Filter1 Frequency", true },
        { "Master Volume", true },
        { "1GROUP_Selection", true },
        { "", true },
    };

    for (const auto& [id, expected] : cases)
        EXPECT_EQ (processor.isMacroMappable (id), expected) << id;

    // The section selector is kept out of macros but can still be MIDI-mapped.
    EXPECT_TRUE (processor.isMidiMappable ("1group_Selection"));
    // Any id, even an unknown one, reports a UI attachment.
    EXPECT_TRUE (processor.hasUIAttachment ("anything"));
}

TEST_F (ParameterList, TheFactoryLeavesNameFoldersAndTheDefaultPresetPending)
{
    EXPECT_EQ (processor.getName(), "Velmora");
    // The base-class call returns the same product name.
    EXPECT_EQ (static_cast<KRPluginCore::AudioProcessorBase&> (processor).getName(), "Velmora");
    EXPECT_EQ (processor.getStateName(), "enginewrapperstate");
    EXPECT_EQ (processor.valueTreeState->state.getType().toString(), "enginewrapperstate");
    EXPECT_EQ (processor.getXmlTagName(), "someXmlTag");
    EXPECT_EQ (processor.pendingDefaultPresetName, "HN - Quillon");
    EXPECT_TRUE (processor.pendingDefaultPresetActive);
    EXPECT_FALSE (processor.presetModified);
    EXPECT_FALSE (processor.presetLoading);
    // These are the presets the fixture wrote before creating the processor.
    EXPECT_EQ (processor.factoryPresetNames, juce::StringArray ({ "Alpha", "Beta" }));
    EXPECT_TRUE (processor.splashPending);
    // No input channels and a stereo main output.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);

    // The embedded skin layout is parsed and the control factory works on the
    // processor's own parameters.
    EXPECT_FALSE (processor.guiXmlParser.dataMap.empty());
    ASSERT_NE (processor.guiFactory, nullptr);
    // The factory refers to the processor's own map object, not a copy.
    EXPECT_EQ (&processor.guiFactory->paramMap, &processor.parametersById);
    // The factory's parser holds the same number of entries as the processor's.
    EXPECT_EQ (processor.guiFactory->parser.dataMap.size(), processor.guiXmlParser.dataMap.size());
}
