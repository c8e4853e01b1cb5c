/*
 * Tests MacroMap in two layers: static formulas, and a stateful map. The static formulas turn a
 * stored macro range into parameter units, into shown proportions, and into a target value for a
 * macro position. The stateful map assigns parameters to four macros, drives them from the Macro
 * parameters through updateState, and saves and loads nine trees. The fixture builds a real
 * parameter state from makeParameterList. assign copies a panel click: it removes the id from the
 * tables first, then adds it to the chosen macro unless it is already there.
 */
#include <gtest/gtest.h>

#include "plugincore/processor/MacroMap.h"
#include "plugincore/processor/MappingFixture.h"

using KRUtilities::MacroMap;

namespace
{
// Type names of the nine child trees that saveState must leave in the state exactly once each.
const char* const macroTrees[] = { "Macro1Parameters", "Macro2Parameters", "Macro3Parameters", "Macro4Parameters",
                                   "Macro_Labels", "Macros", "Macros_Params", "Macros_Mins", "Macros_Maxes" };

// The base class is built first, so parameters exists before parameterMap wraps it. parameterMap
// is declared before macros, so it exists when macros takes it.
struct MacroMapFixture : ParameterStateFixture, ::testing::Test
{
    KRUtilities::ParameterMap parameterMap { parameters };
    MacroMap macros { parameterMap };

    /** What the main panel does when a control is clicked with macro `macro` (1..4) selected. */
    void assign (const juce::String& id, int macro)
    {
        // Removing first means a click under another macro moves the parameter instead of listing
        // it twice. macro - 1 turns the 1..4 macro number into an index into macroGroups.
        macros.isRemovedFromExistingTable (id, 0);
        if (! macros.isAlreadyExistInTable (id, macro - 1))
            macros.setMacroGroup (id, id, true, macros.macroGroups[static_cast<size_t> (macro - 1)]);
    }

    // Values go in and come out in parameter units: setParameter writes through the state's Value,
    // and valueOf reads the raw atomic.
    void setParameter (const juce::String& id, double value) { state->getParameterAsValue (id).setValue (value); }
    float valueOf (const juce::String& id) { return state->getRawParameterValue (id)->load(); }

    // Lists properties in stored order as name=value, so comparisons check both the content and
    // the order.
    static juce::StringArray values (const juce::ValueTree& tree)
    {
        juce::StringArray out;
        for (int i = 0; i < tree.getNumProperties(); ++i)
            out.add (tree.getPropertyName (i).toString() + "=" + tree.getProperty (tree.getPropertyName (i)).toString());
        return out;
    }
};

// rangeStart..rangeEnd is the scale the target comes out in, macro is the macro's position, limit
// is the parameter's full range and work is the stored macro range. nullopt means no target is
// produced.
struct FormulaCase
{
    const char* name;
    float rangeStart, rangeEnd, macro, limitMin, limitMax, workMin, workMax;
    std::optional<float> expected;
};
} // namespace

// Worked case: 0.25..0.75 stored for a full range of 20..20000 is read as proportions, giving 20 +
// 0.25 * 19980 = 5015 and 15005. A stored -0.1 cannot be a proportion, so it stays in units and
// shows as 0.4 of -0.5..0.5. Inside a 0..0.5 full range, 0.1..0.4 is taken as units and shows as
// 0.2..0.8.
TEST (MacroFormula, ReadsAStoredRangeAsProportionsOnlyWhereItCannotBeParameterUnits)
{
    struct Case
    {
        const char* name;
        float limitMin, limitMax, workMin, workMax, unitsMin, unitsMax, shownMin, shownMax;
    };

    const Case cases[] = {
        { "never edited, wide range", 20, 20000, 20, 20000, 20, 20000, 0, 1 },
        { "proportions of a wide range", 20, 20000, 0.25f, 0.75f, 5015, 15005, 0.25f, 0.75f },
        { "below zero: units", -0.5f, 0.5f, -0.1f, 0.5f, -0.1f, 0.5f, 0.4f, 1 },
        { "never edited, full range inside 0..1", 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 1 },
        { "edited, full range inside 0..1", 0, 0.5f, 0.1f, 0.4f, 0.1f, 0.4f, 0.2f, 0.8f },
        { "an empty full range shows the whole range", 0, 0, 0, 0, 0, 0, 0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto units = MacroMap::toParameterUnits (c.limitMin, c.limitMax, c.workMin, c.workMax);
        EXPECT_NEAR (units.minimum, c.unitsMin, 1e-3f);
        EXPECT_NEAR (units.maximum, c.unitsMax, 1e-3f);

        const auto shown = MacroMap::toProportions (c.limitMin, c.limitMax, units.minimum, units.maximum);
        EXPECT_NEAR (shown.minimum, c.shownMin, 1e-5f);
        EXPECT_NEAR (shown.maximum, c.shownMax, 1e-5f);

        // What the panel stores for the shown proportions reads back the same.
        if (c.limitMax > c.limitMin)
        {
            const auto stored = MacroMap::toStored (c.limitMin, c.limitMax, shown.minimum, shown.maximum);
            const auto back = MacroMap::toParameterUnits (c.limitMin, c.limitMax, stored.minimum, stored.maximum);
            EXPECT_NEAR (back.minimum, c.unitsMin, 1e-3f);
            EXPECT_NEAR (back.maximum, c.unitsMax, 1e-3f);
        }
    }
}

TEST (MacroFormula, MapsTheMacroPositionThroughTheWorkingRange)
{
    // The macro runs 0..64 in these cases. Worked case: 32 is halfway, so 40 within 20..60, which
    // is 0.4 of the 0..100 full range, given in rangeStart..rangeEnd = 0..1. With the range
    // reversed, 64 gives the 20 end. The wide-range case at 16 gives 0.25, so 5015.
    const FormulaCase cases[] = {
        { "normal range, middle", 0, 1, 32, 0, 100, 20, 60, 0.4f },
        { "normal range, bottom", 0, 1, 0, 0, 100, 20, 60, 0.2f },
        { "normal range, top", 0, 1, 64, 0, 100, 20, 60, 0.6f },
        { "reversed range, middle", 0, 1, 32, 0, 100, 60, 20, 0.4f },
        { "reversed range, top", 0, 1, 64, 0, 100, 60, 20, 0.2f },
        { "reversed range, bottom", 0, 1, 0, 0, 100, 60, 20, 0.6f },
        { "proportions of the reference range", 0, 1, 32, 0, 100, 0.2f, 0.6f, 0.4f },
        { "proportions, reversed, top", 0, 1, 64, 0, 100, 0.6f, 0.2f, 0.2f },
        { "full range over a wide host range", 20, 20000, 16, 20, 20000, 20, 20000, 5015.0f },
        { "half range over a wide host range", 0, 1000, 32, 0, 1000, 250, 750, 500.0f },
        { "equal ends drive nothing", 0, 1, 32, 0, 100, 40, 40, std::nullopt },
        { "an empty reference range drives nothing", 0, 1, 32, 5, 5, 20, 60, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto v = MacroMap::computeMacroTarget ({ c.rangeStart, c.rangeEnd }, c.macro, c.limitMin, c.limitMax,
                                                     c.workMin, c.workMax);
        ASSERT_EQ (v.has_value(), c.expected.has_value());
        if (v)
        {
            // The tolerance grows with the expected magnitude, so 5015 is allowed 0.5 while values
            // near 1 get 1e-4.
            EXPECT_NEAR (*v, *c.expected, 1.0e-4f * std::max (1.0f, std::abs (*c.expected)));
        }
    }
}

TEST_F (MacroMapFixture, MovingAMacroSetsItsParametersWithinTheirMacroRanges)
{
    assign ("Amp1 Attack", 1);
    assign ("Filter1 Frequency", 1);
    // The macro range runs reversed from 60 to 20. Frequency gets the empty range 1000..1000, so
    // it must keep the 440 set below.
    parameterMap.findRange ("Amp1 Attack")->macroMin = 60.0f;
    parameterMap.findRange ("Amp1 Attack")->macroMax = 20.0f;
    parameterMap.findRange ("Filter1 Frequency")->macroMin = 1000.0f;
    parameterMap.findRange ("Filter1 Frequency")->macroMax = 1000.0f;
    setParameter ("Filter1 Frequency", 440.0);

    for (const auto& [macro, attack] : { std::pair { 0.0, 60.0f }, { 32.0, 40.0f }, { 64.0, 20.0f } })
    {
        setParameter ("Macro 1", macro);
        // updateState reads Macro 1 from the state and writes each assigned parameter. 0, 32 and
        // 64 map to 60, 40 and 20.
        macros.updateState (*state);
        EXPECT_NEAR (valueOf ("Amp1 Attack"), attack, 1.0e-3f) << "macro at " << macro;
        EXPECT_EQ (valueOf ("Filter1 Frequency"), 440.0f) << "an empty working range leaves the parameter alone";
    }
}

TEST_F (MacroMapFixture, AMacroReachesItsTargetWhileTheTreeStillHoldsAnOlderValue)
{
    // Right after a load the parameter holds the loaded value while the tree,
    // until the framework's timer comes, still holds the previous one: a
    // macro whose target is that previous value must still move the parameter.
    assign ("Amp1 Attack", 1);
    parameterMap.findRange ("Amp1 Attack")->macroMin = 60.0f;
    parameterMap.findRange ("Amp1 Attack")->macroMax = 20.0f;
    setParameter ("Amp1 Attack", 60.0);

    auto* attack = state->getParameter ("Amp1 Attack");
    // Sets the parameter object directly, so the parameter reads 40 while the tree's Value still
    // holds the 60 written above.
    attack->setValue (attack->convertTo0to1 (40.0f));
    ASSERT_NEAR (valueOf ("Amp1 Attack"), 40.0f, 1.0e-3f);

    setParameter ("Macro 1", 0.0);
    macros.updateState (*state);
    EXPECT_NEAR (valueOf ("Amp1 Attack"), 60.0f, 1.0e-3f);
    // Both the parameter and the tree must end at the target 60, though the tree already held 60
    // before the macro moved.
    EXPECT_NEAR ((float) state->getParameterAsValue ("Amp1 Attack").getValue(), 60.0f, 1.0e-3f);
}

TEST_F (MacroMapFixture, AClickMovesAParameterFromOneMacroToAnother)
{
    assign ("Amp1 Attack", 2);
    assign ("Filter1 Env Attack", 2);
    // Amp1 Attack leaves macro 2 for macro 1. Macro 2's tree is rewritten so that Filter1 Env
    // Attack moves up to param0.
    assign ("Amp1 Attack", 1);

    EXPECT_EQ (macros.macro1Parameters, std::vector<juce::String> { "Amp1 Attack" });
    EXPECT_EQ (macros.macro2Parameters, std::vector<juce::String> { "Filter1 Env Attack" });
    EXPECT_EQ (values (macros.macro1ParametersTree), juce::StringArray ({ "param0=Amp1 Attack" }));
    EXPECT_EQ (values (macros.macro2ParametersTree), juce::StringArray ({ "param0=Filter1 Env Attack" }));
    EXPECT_EQ (macros.getTotalMacroSize(), 2);
}

TEST_F (MacroMapFixture, EditsThatFindNothingToDoChangeNothing)
{
    auto& group = macros.macroGroups[0];
    macros.setMacroGroup ("Amp1 Attack", {}, true, group);
    // A marker property that survives only if the repeated call below leaves the tree alone.
    group.tree->setProperty ("extra", "kept", nullptr);

    macros.setMacroGroup ("Amp1 Attack", {}, true, group);
    EXPECT_EQ (values (macros.macro1ParametersTree), juce::StringArray ({ "param0=Amp1 Attack", "extra=kept" }));

    // Removing an id no table holds returns false and leaves the trees untouched. The index
    // arguments are 0-based macro groups.
    EXPECT_FALSE (macros.isRemovedFromExistingTable ("Filter1 Frequency", 0));
    EXPECT_EQ (values (macros.macro1ParametersTree), juce::StringArray ({ "param0=Amp1 Attack", "extra=kept" }));
    EXPECT_FALSE (macros.isAlreadyExistInTable ("Amp1 Attack", 1));
    EXPECT_TRUE (macros.isAlreadyExistInTable ("Amp1 Attack", 0));
}

TEST_F (MacroMapFixture, SavingTwiceLeavesOneChildOfEachOfTheNineTrees)
{
    assign ("Amp1 Attack", 3);
    // Saving a second time must replace the nine children rather than add to them.
    macros.saveState (*state);
    macros.saveState (*state);

    for (auto* type : macroTrees)
    {
        int n = 0;
        for (const auto& child : state->state)
            n += child.hasType (type) ? 1 : 0;
        EXPECT_EQ (n, 1) << type;
    }
}

TEST_F (MacroMapFixture, AssignmentsAndLabelsComeBackThroughXml)
{
    // Loading an empty state first gives default labels, as the labels test below shows. The label
    // and minimum edits below then go into those trees.
    macros.loadState (*makeLoadedState (juce::ValueTree { "enginewrapperstate" }));
    assign ("Amp1 Attack", 1);
    assign ("Filter1 Env Attack", 1);
    assign ("Filter1 Frequency", 4);
    macros.macroLabelsTree.setProperty ("Brightness", "Swell", nullptr);
    macros.macrosMinsTree.setProperty ("0", 0.25, nullptr);
    macros.saveState (*state);

    MacroMap restored { parameterMap };
    restored.loadState (*makeLoadedState (throughXml (state->state)));

    EXPECT_EQ (restored.macro1Parameters, (std::vector<juce::String> { "Amp1 Attack", "Filter1 Env Attack" }));
    EXPECT_TRUE (restored.macro2Parameters.empty());
    EXPECT_EQ (restored.macro4Parameters, std::vector<juce::String> { "Filter1 Frequency" });
    // Only the renamed Brightness label changes. The other three keep their defaults, in order.
    EXPECT_EQ (values (restored.macroLabelsTree),
               juce::StringArray ({ "Brightness=Swell", "Timbre=Timbre", "Time=Time", "Movement=Movement" }));
    EXPECT_EQ (static_cast<double> (restored.macrosMinsTree.getProperty ("0")), 0.25);
}

TEST_F (MacroMapFixture, LoadingReadsAssignmentsByPositionAndDropsRepeats)
{
    juce::ValueTree saved { "enginewrapperstate" };
    juce::ValueTree macro2 { "Macro2Parameters" };
    // Property names are ignored. Assignments are read by position, and the repeated Amp1 Attack
    // is kept only once.
    macro2.setProperty ("first", "Amp1 Attack", nullptr);
    macro2.setProperty ("second", "Amp1 Attack", nullptr);
    macro2.setProperty ("third", "Filter1 Frequency", nullptr);
    saved.appendChild (macro2, nullptr);

    macros.loadState (*makeLoadedState (saved));

    EXPECT_EQ (macros.macro2Parameters, (std::vector<juce::String> { "Amp1 Attack", "Filter1 Frequency" }));
    EXPECT_EQ (macros.getTotalMacroSize(), 2);
}

TEST_F (MacroMapFixture, LabelsDefaultWhenTheLoadedStateHasNone)
{
    juce::ValueTree withEmptyLabels { "enginewrapperstate" };
    withEmptyLabels.appendChild (juce::ValueTree { "Macro_Labels" }, nullptr);

    // A state with an empty Macro_Labels tree and a state with none both give the four default
    // labels.
    for (const auto& saved : { withEmptyLabels, juce::ValueTree { "enginewrapperstate" } })
    {
        MacroMap fresh { parameterMap };
        fresh.loadState (*makeLoadedState (saved));
        EXPECT_EQ (values (fresh.macroLabelsTree),
                   juce::StringArray ({ "Brightness=Brightness", "Timbre=Timbre", "Time=Time", "Movement=Movement" }));
    }
}

TEST_F (MacroMapFixture, AMacroAssignedAfterLoadingAnOlderStateStillDrivesItsParameter)
{
    // A state with no macro trees still leaves working trees behind. Macro 1 at its top, 64,
    // drives Amp1 Attack to 100, the top of the 0..100 range engineRecord gives it, and saveState
    // writes the assignment.
    macros.loadState (*makeLoadedState (juce::ValueTree { "enginewrapperstate" }));
    assign ("Amp1 Attack", 1);

    setParameter ("Macro 1", 64.0);
    macros.updateState (*state);
    EXPECT_NEAR (valueOf ("Amp1 Attack"), 100.0f, 1.0e-3f);

    macros.saveState (*state);
    EXPECT_EQ (state->state.getChildWithName ("Macro1Parameters").getProperty ("param0").toString(), "Amp1 Attack");
}
