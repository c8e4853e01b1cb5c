/*
 * Tests how ParameterMap keeps per-parameter MIDI and macro ranges in four child trees of the
 * processor state. Each test builds a map over the fixture's parameter records and edits
 * parameterRanges directly or through setMidiRange. It then runs saveState, an XML round trip
 * through throughXml, and loadState on a state built by makeLoadedState. parameterRanges holds the
 * editable copies, while parameterLimits must stay equal to the fixture's parameters whatever is
 * loaded.
 */
#include <gtest/gtest.h>

#include "plugincore/processor/MappingFixture.h"
#include "plugincore/processor/ParameterMap.h"

using KRUtilities::ParameterData;
using KRUtilities::ParameterMap;

namespace
{
// The four child tree types that saveState writes; the tests look each one up by type.
const char* const rangeTrees[] = { "ParamMidiMinsTree", "ParamMidiMaxesTree", "ParamMacroMinsTree", "ParamMacroMaxesTree" };

// The base classes are built before the members, so parameters already exists when map is
// constructed from it.
struct ParameterMapFixture : ParameterStateFixture, ::testing::Test
{
    ParameterMap map { parameters };

    // Equality over all twelve compared fields of ParameterData, used wherever a whole record must
    // match.
    static bool sameRecord (const ParameterData& a, const ParameterData& b)
    {
        return a.id == b.id && a.minValue == b.minValue && a.maxValue == b.maxValue && a.defaultValue == b.defaultValue
            && a.name == b.name && a.sentToEngine == b.sentToEngine && a.buttonControlled == b.buttonControlled
            && a.engineIndex == b.engineIndex && a.macroMin == b.macroMin && a.macroMax == b.macroMax
            && a.inverted == b.inverted && a.showsValueInTooltip == b.showsValueInTooltip;
    }

    void expectLimitsUnchanged()
    {
        // An ASSERT rather than an EXPECT, so the loop below never indexes past the end of
        // parameterLimits.
        ASSERT_EQ (map.parameterLimits.size(), parameters.size());
        for (size_t i = 0; i < parameters.size(); ++i)
            EXPECT_TRUE (sameRecord (map.parameterLimits[i], parameters[i])) << parameters[i].id;
    }

    // The properties keep the order given, and their names can be anything, which lets a test
    // check that loading ignores names.
    static juce::ValueTree rangeTree (const char* type, std::initializer_list<std::pair<const char*, double>> props)
    {
        juce::ValueTree tree { type };
        for (const auto& [name, value] : props)
            tree.setProperty (name, value, nullptr);
        return tree;
    }
};
} // namespace

TEST_F (ParameterMapFixture, SavingTwiceLeavesOneChildOfEachRangeTree)
{
    // A second save must replace the four trees rather than append another copy of each.
    map.saveState (*state);
    map.saveState (*state);

    for (auto* type : rangeTrees)
    {
        int n = 0;
        for (const auto& child : state->state)
            n += child.hasType (type) ? 1 : 0;
        EXPECT_EQ (n, 1) << type;
    }
}

TEST_F (ParameterMapFixture, RangesComeBackExactlyThroughXmlUnderDigitNames)
{
    // Values with many digits check that floats survive the save and the XML text exactly.
    map.setMidiRange (0, 12.345678f, 87.654321f);
    map.parameterRanges[2].macroMin = 19000.125f;
    map.parameterRanges[2].macroMax = 20.0001f;
    map.saveState (*state);

    const auto stored = throughXml (state->state);
    const auto mins = stored.getChildWithName ("ParamMidiMinsTree");
    // Saving writes one property per parameter, named "0", "1" and so on in index order.
    ASSERT_EQ (mins.getNumProperties(), static_cast<int> (parameters.size()));
    for (int i = 0; i < mins.getNumProperties(); ++i)
        EXPECT_EQ (mins.getPropertyName (i).toString(), juce::String (i));

    ParameterMap restored { parameters };
    restored.loadState (*makeLoadedState (stored));

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        SCOPED_TRACE (parameters[i].id);
        EXPECT_EQ (restored.parameterRanges[i].minValue, map.parameterRanges[i].minValue);
        EXPECT_EQ (restored.parameterRanges[i].maxValue, map.parameterRanges[i].maxValue);
        EXPECT_EQ (restored.parameterRanges[i].macroMin, map.parameterRanges[i].macroMin);
        EXPECT_EQ (restored.parameterRanges[i].macroMax, map.parameterRanges[i].macroMax);
    }

    // getMidiRangeForAudio must report the minimum and maximum that came back for record 0.
    const auto audio = restored.getMidiRangeForAudio (0);
    EXPECT_EQ (audio.minimum, 12.345678f);
    EXPECT_EQ (audio.maximum, 87.654321f);
}

TEST_F (ParameterMapFixture, LoadingReadsByPositionWhateverThePropertiesAreCalled)
{
    juce::ValueTree saved { "enginewrapperstate" };
    // Letter names and short trees: the MIDI trees reach records 0 and 1, the macro trees only
    // record 0.
    saved.appendChild (rangeTree ("ParamMidiMinsTree", { { "a", 10.0 }, { "b", 0.25 } }), nullptr);
    saved.appendChild (rangeTree ("ParamMidiMaxesTree", { { "z", 20.0 }, { "y", 0.75 } }), nullptr);
    saved.appendChild (rangeTree ("ParamMacroMinsTree", { { "m", 30.0 } }), nullptr);
    saved.appendChild (rangeTree ("ParamMacroMaxesTree", { { "n", 40.0 } }), nullptr);

    map.loadState (*makeLoadedState (saved));

    const auto& first = map.parameterRanges[0];
    EXPECT_EQ (std::tie (first.minValue, first.maxValue, first.macroMin, first.macroMax),
               std::make_tuple (10.0f, 20.0f, 30.0f, 40.0f));
    EXPECT_EQ (map.parameterRanges[1].minValue, 0.25f);
    EXPECT_EQ (map.parameterRanges[1].maxValue, 0.75f);

    // Records the stored trees do not reach keep their full ranges, so their
    // controllers and macros still work.
    EXPECT_EQ (map.parameterRanges[1].macroMin, parameters[1].macroMin);
    EXPECT_EQ (map.parameterRanges[1].macroMax, parameters[1].macroMax);
    for (size_t i = 2; i < parameters.size(); ++i)
        EXPECT_TRUE (sameRecord (map.parameterRanges[i], parameters[i])) << parameters[i].id;
    expectLimitsUnchanged();
}

TEST_F (ParameterMapFixture, ALoadSaveCycleWritesDamagedTreesBackInIndexOrder)
{
    // A stored tree with position "1" missing: read by position, record 1
    // takes what was written for record 2, and so on.
    juce::ValueTree saved { "enginewrapperstate" };
    // With only "0" and "2" present, record 0 reads 1.0 and record 1 reads 3.0 from each tree.
    for (const auto* type : rangeTrees)
        saved.appendChild (rangeTree (type, { { "0", 1.0 }, { "2", 3.0 } }), nullptr);

    map.loadState (*makeLoadedState (saved));
    map.saveState (*state);
    const auto stored = throughXml (state->state);

    for (const auto* type : rangeTrees)
    {
        const auto tree = stored.getChildWithName (type);
        // The save rewrites the damaged trees with a full set of names, 0 to n-1.
        ASSERT_EQ (tree.getNumProperties(), static_cast<int> (parameters.size())) << type;

        for (int i = 0; i < tree.getNumProperties(); ++i)
            EXPECT_EQ (tree.getPropertyName (i).toString(), juce::String (i)) << type;
    }

    // So the next load reads what this one read, not a shuffled copy.
    const auto before = map.parameterRanges;
    map.loadState (*makeLoadedState (stored));
    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_TRUE (sameRecord (map.parameterRanges[i], before[i])) << parameters[i].id;
}

TEST_F (ParameterMapFixture, AnEmptyMidiMinimumTreeChangesNoRange)
{
    // This range is set first, so the test can show that neither load below replaces it.
    map.setMidiRange (0, 5.0f, 6.0f);
    juce::ValueTree saved { "enginewrapperstate" };
    saved.appendChild (juce::ValueTree { "ParamMidiMinsTree" }, nullptr);
    saved.appendChild (rangeTree ("ParamMidiMaxesTree", { { "0", 99.0 } }), nullptr);
    saved.appendChild (rangeTree ("ParamMacroMinsTree", { { "0", 99.0 } }), nullptr);
    saved.appendChild (rangeTree ("ParamMacroMaxesTree", { { "0", 99.0 } }), nullptr);

    for (const auto& tree : { saved, juce::ValueTree { "enginewrapperstate" } })
    {
        map.loadState (*makeLoadedState (tree));
        EXPECT_EQ (map.parameterRanges[0].minValue, 5.0f);
        EXPECT_EQ (map.parameterRanges[0].maxValue, 6.0f);
        // macroMax stays 100 even though the macro maxes tree holds 99, so an empty minimum tree
        // leaves every range as it was.
        EXPECT_EQ (map.parameterRanges[0].macroMax, 100.0f);
    }

    // Even after loading a state without the trees, the ranges are saved again.
    map.saveState (*state);
    // The range set before both loads is still what gets saved under "0".
    EXPECT_EQ (static_cast<double> (state->state.getChildWithName ("ParamMidiMinsTree").getProperty ("0")), 5.0);
}

TEST_F (ParameterMapFixture, AValueThatIsNotAFiniteNumberKeepsTheFullRange)
{
    juce::ValueTree saved { "enginewrapperstate" };
    // A NaN minimum and an infinite maximum make record 0 keep the range 0 to 100.
    saved.appendChild (rangeTree ("ParamMidiMinsTree", { { "0", std::numeric_limits<double>::quiet_NaN() } }), nullptr);
    saved.appendChild (rangeTree ("ParamMidiMaxesTree", { { "0", std::numeric_limits<double>::infinity() } }), nullptr);

    map.loadState (*makeLoadedState (saved));

    EXPECT_EQ (map.parameterRanges[0].minValue, 0.0f);
    EXPECT_EQ (map.parameterRanges[0].maxValue, 100.0f);
}

TEST_F (ParameterMapFixture, ReferenceRangesNeverChange)
{
    // The range is edited, saved, round-tripped through XML, and then overwritten by a load of an
    // empty state.
    map.setMidiRange (1, 0.2f, 0.6f);
    map.parameterRanges[1].macroMin = 0.9f;
    map.saveState (*state);
    map.loadState (*makeLoadedState (throughXml (state->state)));
    map.loadState (*makeLoadedState (juce::ValueTree { "enginewrapperstate" }));

    expectLimitsUnchanged();
    // findRange reads the edited parameterRanges, while findLimit reads the unchanged reference
    // records.
    EXPECT_EQ (map.findRange ("Filter1 Env Attack")->minValue, 0.2f);
    EXPECT_EQ (map.findLimit ("Filter1 Env Attack")->minValue, 0.0f);
    EXPECT_EQ (map.indexOf ("Macro 4"), 9);
    // indexOf matches names case-sensitively and gives -1 when nothing matches.
    EXPECT_EQ (map.indexOf ("macro 4"), -1);
}
