/*
 * Tests for the factory preset library, checked three ways: the parsed sources alone, the staged
 * .Velmora files against those sources, and processors started on a scratch copy of the staged
 * library. The helpers expectedValue and sourceValue find the value a source preset means for a
 * parameter, by index or by identifier. expectLoaded compares a processor's engine values, macro
 * labels, macro assignments and stored macro ranges with one source preset. Each test that uses a
 * processor first calls installStagedLibrary, then startProcessor or createAnalogPluginProcessor,
 * and steps through the preset list by testsupport::roundStep (4).
 */
#include "FactoryLibrary.h"
#include "support/SanitizerBuild.h"

#include "FactoryPresetBuilder.h"
#include "analog_engine/AnalogParameterTable.h"
#include "plugincore/processor/MacroMap.h"

#include <algorithm>
#include <map>
#include <set>

using namespace factorytest;

namespace
{
// Searches the preset's (index, value) pairs in order, so when an index appears twice the first
// one wins; an index the source does not list expects the parameter table's default.
float expectedValue (const factorypresets::SourcePreset& source, int index)
{
    for (const auto& [i, v] : source.values)
        if (i == index)
            return v;
    return AnalogParameterTable::getRow (index).defaultValue;
}

// Finds the identifier's index by scanning every table row. An unknown identifier records a
// failure that names it but does not stop the test, and yields 0, so a check such as "== 1.0f" on
// it is false.
float sourceValue (const factorypresets::SourcePreset& p, const char* identifier)
{
    for (int i = 0; i < AnalogParam::count; ++i)
        if (*AnalogParameterTable::getRow (i).identifier == identifier)
            return expectedValue (p, i);
    ADD_FAILURE() << identifier;
    return 0.0f;
}

/** The engine, its parameters' macro ranges and the macro map hold exactly
    what the source says. */
void expectLoaded (AnalogPluginProcessor& processor, const factorypresets::SourcePreset& source)
{
    for (int i = 0; i < AnalogParam::count; ++i)
    {
        const auto expected = expectedValue (source, i);
        // The tolerance grows with the value: 1e-5 for an expected 0, and 5e-5 for an expected 4.0
        // (1e-5 × (1 + 4)).
        EXPECT_NEAR (processor.synthEngine.getParamByIndex (i).value, expected, 1.0e-5f * (1.0f + std::abs (expected)))
            << source.name << ": " << *AnalogParameterTable::getRow (i).identifier;
    }

    auto& macros = processor.macroMap;
    // There are four macros. Index m pairs source.macros[m] with macroGroups[m] and with the label
    // property named defaultLabels[m].
    for (size_t m = 0; m < 4; ++m)
    {
        const auto& macro = source.macros[m];
        EXPECT_EQ (macros.macroLabelsTree.getProperty (KRUtilities::MacroMap::defaultLabels[m]).toString(), macro.label)
            << source.name;

        const auto& list = *macros.macroGroups[m].parameters;
        // The pairwise loop below assumes equal lengths. On a mismatch this ASSERT returns from
        // expectLoaded only, so the calling test carries on with its other checks.
        ASSERT_EQ (list.size(), macro.assignments.size()) << source.name << " macro " << m + 1;

        for (size_t k = 0; k < list.size(); ++k)
        {
            const auto& a = macro.assignments[k];
            // The order matters: the k-th driven parameter must be the k-th assignment in the
            // source.
            EXPECT_EQ (list[k], a.identifier) << source.name;

            // The parameter's range record is found by its position in parameterMap, so the
            // identifier must be known to the map.
            const auto& record = processor.parameterMap.parameterRanges[(size_t) processor.parameterMap.indexOf (a.identifier)];
            // storedMacroRange gives the (low, high) pair the builder is expected to have written
            // for this assignment; the processor's record must hold exactly that.
            const auto [low, high] = factorypresets::storedMacroRange (a);
            EXPECT_FLOAT_EQ (record.macroMin, low) << source.name << ": " << a.identifier;
            EXPECT_FLOAT_EQ (record.macroMax, high) << source.name << ": " << a.identifier;
        }
    }
}
} // namespace

// Checks that the sources parse with no errors, hold at least 48 presets (twelve types × four),
// and that every name starts with "HN - ".
TEST (FactoryLibrary, SourcesAreValidWithAtLeastFourPresetsOfEveryType)
{
    const auto& library = sourceLibrary();
    ASSERT_TRUE (library.errors.isEmpty()) << library.errors.joinIntoString ("\n");
    EXPECT_GE (library.presets.size(), 48u);

    std::map<juce::String, int> perType;
    for (const auto& p : library.presets)
    {
        EXPECT_TRUE (p.name.startsWith ("HN - ")) << p.name;
        ++perType[p.type];
    }

    // operator[] inserts a missing type with a count of 0. That makes the type fail its own check
    // here, and it means the size check below passes only if no type outside these twelve occurs.
    for (const auto* type : { "Bass", "Strings", "Drums", "Sound Effects", "Brass and Winds", "Sequence",
                              "Electric Piano", "Organ", "Vocal", "Lead", "Keys", "Pad" })
        EXPECT_GE (perType[type], 4) << type;
    EXPECT_EQ (perType.size(), 12u);
}

TEST (FactoryLibrary, QuillonIsAKeysPresetWithBothOscillatorsAndBothFilterPaths)
{
    const auto* quillon = findSource ("HN - Quillon");
    ASSERT_NE (quillon, nullptr);
    EXPECT_EQ (quillon->type, "Keys");

    for (const auto* on : { "Osc1 Enabled", "Osc2 Enabled", "Filter1 Enabled", "Filter2 Enabled", "Amp1 Enabled", "Amp2 Enabled" })
        EXPECT_EQ (sourceValue (*quillon, on), 1.0f) << on;

    // Oscillator 2 feeds path 2; path 1 keeps oscillator 1.
    EXPECT_EQ (sourceValue (*quillon, "Osc1 F1_F2"), 0.0f);
    // The F1_F2 switch is compared exactly; only the values 0 and 1 count as a path choice.
    EXPECT_EQ (sourceValue (*quillon, "Osc2 F1_F2"), 1.0f);
}

// A feature counts as used once any single preset's predicate holds for it. sourceValue falls back
// to table defaults, so a preset that leaves a switch unset is judged by its default.
TEST (FactoryLibrary, TheLibraryUsesTheWholeEngine)
{
    // Each feature must appear in at least one preset.
    const std::vector<std::pair<const char*, std::function<bool (const factorypresets::SourcePreset&)>>> features {
        { "unison", [] (auto& p) { return sourceValue (p, "Unison Enabled") == 1.0f && sourceValue (p, "Unison Detune") > 0.0f; } },
        { "glide", [] (auto& p) { return sourceValue (p, "Glissando Enabled") == 1.0f; } },
        { "sync", [] (auto& p) { return sourceValue (p, "Osc1 Sub_Sync") == 2.0f || sourceValue (p, "Osc2 Sub_Sync") == 2.0f; } },
        { "sub", [] (auto& p) { return sourceValue (p, "Osc1 Sub Level") > 0.0f || sourceValue (p, "Osc2 Sub Level") > 0.0f; } },
        { "noise", [] (auto& p) { return sourceValue (p, "Noise Enabled") == 1.0f; } },
        { "formant", [] (auto& p) { return sourceValue (p, "Filter1 Mode") >= 9.0f || (sourceValue (p, "Filter2 Enabled") == 1.0f && sourceValue (p, "Filter2 Mode") >= 9.0f); } },
        { "follow", [] (auto& p) { return sourceValue (p, "Filter2 Enabled") == 1.0f && sourceValue (p, "Filter2 Follow") == 1.0f; } },
        { "looping envelope", [] (auto& p) { return sourceValue (p, "Amp1 Loop") > 1.0f || sourceValue (p, "Filter1 Env Loop") > 1.0f || sourceValue (p, "Filter2 Env Loop") > 1.0f || sourceValue (p, "Amp2 Loop") > 1.0f; } },
        { "one-shot envelope", [] (auto& p) { return sourceValue (p, "Amp1 Free") == 1.0f; } },
        { "LFO sync", [] (auto& p) { return (sourceValue (p, "LFO1 Enabled") == 1.0f && sourceValue (p, "LFO1 Sync") == 1.0f) || (sourceValue (p, "LFO2 Enabled") == 1.0f && sourceValue (p, "LFO2 Sync") == 1.0f); } },
        { "vibrato", [] (auto& p) { return sourceValue (p, "Vibrato Enabled") == 1.0f; } },
        { "stretch tuning", [] (auto& p) { return sourceValue (p, "Keyboard Stretch Tuning") != 0.0f; } },
        { "velocity", [] (auto& p) { return sourceValue (p, "Filter1 Env Vel_Env") > 0.0f || sourceValue (p, "Amp1 Vel_Att") > 0.0f; } },
        { "shared filter envelope", [] (auto& p) { return sourceValue (p, "Filter1 Env Legato") == 1.0f || sourceValue (p, "Filter2 Env Legato") == 1.0f; } },
    };

    // An unused feature fails under its own name, and the remaining features are still checked.
    for (const auto& [feature, uses] : features)
        EXPECT_TRUE (std::any_of (sourceLibrary().presets.begin(), sourceLibrary().presets.end(), uses)) << feature;
}

TEST (FactoryLibrary, EverySourcePresetIsStagedAsAFactoryFileOfItsType)
{
    // The search is recursive over the type folders. Equal counts together with every expected
    // file existing rule out stray files, unless two sources share both a name and a type.
    const auto staged = stagedFactoryFolder().findChildFiles (juce::File::findFiles, true, "*.Velmora");
    EXPECT_EQ ((size_t) staged.size(), sourceLibrary().presets.size());

    for (const auto& p : sourceLibrary().presets)
    {
        const auto file = stagedFactoryFolder().getChildFile (p.type).getChildFile (p.name + ".Velmora");
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
        // A missing file is reported once above and not parsed.
        if (! file.existsAsFile())
            continue; // the next preset is checked all the same

        // The exact declaration text is required, not just XML that parses.
        EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << p.name;
        const auto document = juce::parseXML (file);
        // Unlike the missing-file case, an unparsable file ends the whole test.
        ASSERT_NE (document, nullptr) << p.name;
        EXPECT_EQ (document->getTagName(), "VelmoraAU");

        juce::StringArray children;
        for (auto* child : document->getChildIterator())
            children.add (child->getTagName());
        // Both the order and the exact set of the three top-level children are checked.
        EXPECT_EQ (children, juce::StringArray ({ "Info", "enginewrapperstate", "EngineData" })) << p.name;

        const auto* info = document->getChildByName ("Info");
        EXPECT_EQ (info->getStringAttribute ("Category"), "Factory") << p.name;
        EXPECT_EQ (info->getStringAttribute ("Designer"), "Halvorn") << p.name;
        EXPECT_EQ (info->getStringAttribute ("Types"), p.type) << p.name;
    }
}

// The list is read when the processor is created: it is never prepared or pumped here.
TEST (FactoryLibrary, TheLibraryScansIntoTheFactoryListInNameOrder)
{
    installStagedLibrary();
    auto processor = createAnalogPluginProcessor();

    std::vector<juce::String> names;
    for (const auto& p : sourceLibrary().presets)
        names.push_back (p.name);
    // The expected order is juce::String::compare order over the source names.
    std::sort (names.begin(), names.end(), [] (const juce::String& a, const juce::String& b) { return a.compare (b) < 0; });

    // installStagedLibrary leaves no user presets, so both lists must hold exactly the factory
    // presets.
    ASSERT_EQ ((size_t) processor->factoryPresetNames.size(), names.size());
    ASSERT_EQ ((size_t) processor->allPresets.size(), names.size());

    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ (processor->factoryPresetNames[(int) i], names[i]);

        const auto record = processor->allPresets[(int) i];
        // Each record is matched back to its source by name. A record with no source ends the
        // test, because its fields could not be checked.
        const auto* source = findSource (record.name);
        ASSERT_NE (source, nullptr) << record.name;
        EXPECT_EQ (record.name, names[i]);
        EXPECT_EQ (record.category, "Factory");
        EXPECT_TRUE (record.bank.isEmpty());
        EXPECT_EQ (record.designer, "Halvorn");
        EXPECT_EQ (record.types, source->type);
        EXPECT_EQ (record.description, source->description);
        // List fields are compared in the text form that factorypresets::joinOptions makes from
        // the source's options.
        EXPECT_EQ (record.genres, factorypresets::joinOptions (source->genres));
        EXPECT_EQ (record.characteristics, factorypresets::joinOptions (source->characteristics));
        EXPECT_EQ (record.styles, factorypresets::joinOptions (source->styles));
    }
}

// startProcessor has already waited out the default-preset update, so Quillon must be fully loaded
// and its index must equal its position in factoryPresetNames.
TEST (FactoryLibrary, AFreshStartLoadsQuillonAsTheFirstPreset)
{
    installStagedLibrary();
    auto processor = startProcessor();

    EXPECT_EQ (processor->getPresetName(), "HN - Quillon");
    EXPECT_EQ (processor->currentPresetIndex, processor->factoryPresetNames.indexOf ("HN - Quillon"));
    expectLoaded (*processor, *findSource ("HN - Quillon"));
}

// Three processors: one driven only by the message loop, one saved at once, and one restored from
// that save.
TEST (FactoryLibrary, AFirstStartWithoutASoundDeviceLoadsQuillonAndSavesItUnderItsOwnName)
{
    installStagedLibrary();
    const auto quillonIndex = [] (AnalogPluginProcessor& p) { return p.factoryPresetNames.indexOf ("HN - Quillon"); };

    // No device ever prepares the processor: the message loop alone runs.
    auto idle = createAnalogPluginProcessor();
    // Only pumping the message loop may clear the pending default preset here, since prepareToPlay
    // is never called.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return idle->pendingDefaultPresetName.isEmpty(); }));
    EXPECT_EQ (idle->getPresetName(), "HN - Quillon");
    expectLoaded (*idle, *findSource ("HN - Quillon"));

    // A quit before the message loop ran at all: the saved state is still
    // Quillon's values under Quillon's name and index, and reads back so.
    auto quitAtOnce = createAnalogPluginProcessor();
    juce::MemoryBlock state;
    // The state is taken with no pumping since creation, so Quillon's values, name and index must
    // already be in it.
    quitAtOnce->getStateInformation (state);

    auto nextStart = createAnalogPluginProcessor();
    nextStart->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (nextStart->getPresetName(), "HN - Quillon");
    EXPECT_EQ (nextStart->currentPresetIndex, quillonIndex (*nextStart));
    expectLoaded (*nextStart, *findSource ("HN - Quillon"));
}

TEST (FactoryLibrary, EveryPresetLoadsWithItsValuesMacrosAndLabels)
{
    installStagedLibrary();
    auto processor = startProcessor();

    // i advances by testsupport::roundStep (4); only the indices it reaches are loaded and
    // checked.
    for (int i = 0; i < processor->factoryPresetNames.size(); i += testsupport::roundStep (4))
    {
        // The preset is chosen by its index, given as a float; the two other arguments are left
        // empty.
        processor->selectPreset ((float) i, {}, {});
        const auto name = processor->factoryPresetNames[i];
        EXPECT_EQ (processor->getPresetName(), name);
        EXPECT_EQ (processor->currentPresetIndex, i);
        expectLoaded (*processor, *findSource (name));
    }
}

TEST (FactoryLibrary, MacrosAtRestLeaveEveryPresetAsItWasLoaded)
{
    // The macros rest at 32 and every macro range is centred on the preset's
    // own value, so re-applying the parameters and macros (as the first touch
    // of any control does) must not change the sound.
    installStagedLibrary();
    auto processor = startProcessor();

    for (int i = 0; i < processor->factoryPresetNames.size(); i += testsupport::roundStep (4))
    {
        processor->selectPreset ((float) i, {}, {});
        processor->updateState();

        const auto& source = *findSource (processor->factoryPresetNames[i]);
        for (int p = 0; p < AnalogParam::count; ++p)
        {
            const auto& row = AnalogParameterTable::getRow (p);
            const auto expected = expectedValue (source, p);
            // The tolerance is 1e-4 of the parameter's full span, for example 0.2 for a parameter
            // from 0 to 2000.
            EXPECT_NEAR (processor->synthEngine.getParamByIndex (p).value, expected, 1.0e-4f * (row.maxValue - row.minValue))
                << source.name << ": " << *row.identifier;
        }
    }
}

TEST (FactoryLibrary, NoMacroDrivesAControlOfTheMainPanel)
{
    // A macro sets its parameters again after every parameter change, so a
    // panel control whose parameter a macro drives springs back when turned
    // and the sound does not change. The macros drive parameters of the
    // display pages instead, and every macro drives something.
    installStagedLibrary();
    auto processor = startProcessor();

    std::set<juce::String> panelParameters;
    // Collects every parameter that a GUI control in guiXmlParser.dataMap names; controls with no
    // parameter are skipped.
    for (const auto& [name, control] : processor->guiXmlParser.dataMap)
        if (control.param.isNotEmpty())
            panelParameters.insert (control.param);
    // This guards against a vacuous pass: if the control map were empty or misread, no macro could
    // ever match a panel parameter.
    ASSERT_EQ (panelParameters.count ("Filter1 Frequency"), 1u);

    for (int i = 0; i < processor->factoryPresetNames.size(); i += testsupport::roundStep (4))
    {
        processor->selectPreset ((float) i, {}, {});
        const auto name = processor->factoryPresetNames[i];

        for (size_t m = 0; m < 4; ++m)
        {
            const auto& driven = *processor->macroMap.macroGroups[m].parameters;
            EXPECT_FALSE (driven.empty()) << name << ": macro " << m + 1 << " drives nothing";

            for (const auto& id : driven)
                EXPECT_EQ (panelParameters.count (id), 0u) << name << ": macro " << m + 1 << " drives " << id << ", a control of the main panel";
        }
    }
}

TEST (FactoryLibrary, EveryMacroMovesItsParametersToTheEndsOfItsRange)
{
    // A macro at 0 sets each of its parameters to the source's "from", at 64
    // to its "to" (the stored range must be read back as it was meant, falling
    // ranges and ranges across 0 included); back at 32 it leaves the preset as
    // it was loaded.
    installStagedLibrary();
    auto processor = startProcessor();

    for (int i = 0; i < processor->factoryPresetNames.size(); i += testsupport::roundStep (4))
    {
        processor->selectPreset ((float) i, {}, {});
        const auto& source = *findSource (processor->factoryPresetNames[i]);

        for (size_t m = 0; m < 4; ++m)
        {
            // The macro is set through its value-tree Value, on the macro's own scale, where 0, 32
            // and 64 are the positions the comment above describes.
            auto macro = processor->valueTreeState->getParameterAsValue (processor->macroMap.macroIds[m]);

            // 32 comes last, so the final step also checks that returning to rest restores the
            // preset.
            for (const auto position : { 0.0, 64.0, 32.0 })
            {
                macro.setValue (position);

                // The parameters' own values, on the control's scale (the
                // engine takes them once the preset has finished loading).
                for (const auto& a : source.macros[m].assignments)
                {
                    const auto& row = AnalogParameterTable::getRow (a.engineIndex);
                    // 0 expects the assignment's from value, 64 its to value, and 32 the preset's
                    // own value.
                    const auto expected = position == 0.0 ? a.from : position == 64.0 ? a.to
                                                                                      : expectedValue (source, a.engineIndex);
                    // The raw parameter is on the control's scale, so the engine-scale value is
                    // converted with controlValueOf. The tolerance is 1e-3 of the row's span.
                    EXPECT_NEAR (processor->valueTreeState->getRawParameterValue (a.identifier)->load(),
                                 factorypresets::controlValueOf (a.engineIndex, expected), 1.0e-3f * (row.maxValue - row.minValue))
                        << source.name << ": macro " << m + 1 << " at " << position << ", " << a.identifier;
                }
            }
        }
    }
}

TEST (FactoryLibrary, ARestartBringsBackEveryPresetWithItsMacrosWhereThePlayerLeftThem)
{
    // Each preset loaded and its four macros turned, then quit and started
    // again: a second processor, given the first one's state, has the same
    // macros and values, and keeps them once its loading guard has ended and
    // its parameters have reached the tree. The restarts run side by side, so
    // that their guards run out together.
    installStagedLibrary();
    auto first = startProcessor();
    // positions[m] is the position given to macro m + 1, so every macro ends at a different place.
    const std::array<double, 4> positions { 64.0, 0.0, 48.0, 16.0 };

    // Holds what the first processor had after a preset was loaded and its macros turned, along
    // with the processor restored from that state.
    struct Restart
    {
        juce::String name;
        std::vector<float> engine;
        std::map<juce::String, float> parameters;
        std::unique_ptr<AnalogPluginProcessor> processor;
    };
    std::vector<Restart> restarts;

    for (int i = 0; i < first->factoryPresetNames.size(); i += testsupport::roundStep (4))
    {
        Restart restart { first->factoryPresetNames[i], {}, {}, nullptr };
        first->selectPreset ((float) i, {}, {});

        // Turned as a dial turns them; the framework's timer then brings the
        // tree up and the macros set their parameters, and the engine takes
        // those now as it would once the preset had finished loading.
        for (size_t m = 0; m < 4; ++m)
        {
            // setValueNotifyingHost takes a normalised value, hence convertTo0to1 on the macro's
            // position.
            auto* macro = first->parametersById.at (first->macroMap.macroIds[m]);
            macro->setValueNotifyingHost (macro->convertTo0to1 ((float) positions[m]));
        }
        first->valueTreeState->copyState();
        first->updateState();

        // The macro named Brightness is set to 64 for this preset, so these two engine values are
        // the top of its range.
        if (restart.name == "HN - Quillon") // "Brightness" at its top: the filter envelope's sustain and velocity amount up
        {
            EXPECT_NEAR (first->synthEngine.getParamByIndex (AnalogParam::filter1EnvSustain).value, 0.6f, 1.0e-5f);
            EXPECT_NEAR (first->synthEngine.getParamByIndex (AnalogParam::filter1EnvVelEnv).value, 4.0f, 1.0e-5f);
        }

        for (int p = 0; p < AnalogParam::count; ++p)
            restart.engine.push_back (first->synthEngine.getParamByIndex (p).value);

        // Every other parameter's normalised value is recorded, so it can be compared after the
        // restart.
        for (const auto& [id, parameter] : first->parametersById)
            if (id != "Mod-Wheel" && id != "PitchBend") // playing, not the sound: not restored
                restart.parameters[id] = parameter->getValue();

        juce::MemoryBlock state;
        first->getStateInformation (state);
        restart.processor = createAnalogPluginProcessor();
        // Each restored processor is kept alive in restarts and is not pumped yet, so all their
        // loading guards run at the same time.
        restart.processor->setStateInformation (state.getData(), (int) state.getSize());
        restarts.push_back (std::move (restart));
    }

    // Engine values must match exactly and parameters to within 1e-6; macros must read back as the
    // exact positions that were set.
    const auto expectSameSound = [&positions] (const Restart& restart, const char* when) {
        SCOPED_TRACE (restart.name + ", " + when);
        auto& second = *restart.processor;
        EXPECT_EQ (second.getPresetName(), restart.name);

        for (size_t m = 0; m < 4; ++m)
            EXPECT_EQ (second.getFloatValue (second.macroMap.macroIds[m]), positions[m]) << "macro " << m + 1;

        for (int p = 0; p < AnalogParam::count; ++p)
            EXPECT_EQ (second.synthEngine.getParamByIndex (p).value, restart.engine[(size_t) p])
                << *AnalogParameterTable::getRow (p).identifier;

        for (const auto& [id, value] : restart.parameters)
            EXPECT_NEAR (second.parametersById.at (id)->getValue(), value, 1.0e-6f) << id;
    };

    // The first check comes straight after setStateInformation, before any message-loop pumping.
    for (const auto& restart : restarts)
        expectSameSound (restart, "restored");

    // Waits until no restored processor is still loading; a timeout ends the test.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return std::none_of (restarts.begin(), restarts.end(), [] (const Restart& r) { return r.processor->presetLoading; });
    }));

    for (const auto& restart : restarts)
    {
        restart.processor->valueTreeState->copyState(); // what the framework's timer does, whenever it comes
        expectSameSound (restart, "after the loading guard");
        // Waiting out the guard and copying the state must not mark the restored preset as
        // modified.
        EXPECT_FALSE (restart.processor->presetModified) << restart.name;
    }
}
