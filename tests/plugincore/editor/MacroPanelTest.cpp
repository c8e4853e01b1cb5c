/*
 * Tests the macro part of the mapping panel: dial label texts, the GUI state messages sent by the
 * header toggle, the show toggle and the Map buttons, assigning, renaming and deleting mappings
 * through list rows, the range boxes, and the layout. The MacroPanel fixture adds shortcuts into
 * the processor's macro map and the editor's mapping panel on top of the shell editor fixture.
 * State messages pile up in editor->received, and takeStates drains them, so each expectation sees
 * only what arrived since the previous drain. List rows exist only after the panel is in master
 * mode and a Map button is on, so most tests call openMasterMode and then click a Map button.
 */
#include "PanelTestSupport.h"

#include "plugincore/editor/MacroListComp.h"
#include "plugincore/editor/MappingHeaderComponent.h"
#include "plugincore/processor/BaseParameters.h"

#include <cmath>

using namespace editortest;
namespace states = KRBaseGuiStates;

namespace
{
struct MacroPanel : ShellEditorFixture
{
    MacroComponent& macros() { return editor->mappingPanel.macroComponent; }
    KRUtilities::MacroMap& macroMap() { return processor->macroMap; }

    void assign (int macro, const juce::String& id)
    {
        // macro is a zero-based index into macroGroups, so assign (1, ...) targets the second
        // dial, the one the label cases call macro 2.
        macroMap().setMacroGroup (id, id, false, macroMap().macroGroups[(size_t) macro]);
    }

    void setLabel (int position, const juce::String& name)
    {
        auto& labels = macroMap().macroLabelsTree;
        // The property is picked by position, so this renames an existing entry and never adds
        // one. Its key keeps the default name: position 0 is read back later as "Brightness" after
        // the dial is renamed.
        labels.setProperty (labels.getPropertyName (position), name, nullptr);
    }

    juce::String labelText (int position) { return macros().dialLabels[position]->getText(); }

    /** The message texts received since the last call, without the prefix. */
    juce::StringArray takeStates()
    {
        // Pending messages are delivered first so that replies to the triggering click are already
        // in received.
        deliverAll();
        juce::StringArray states;
        for (const auto& m : editor->received)
            states.add (m.fromFirstOccurrenceOf (KRGuiMessages::guiStateChangePrefix, false, false));
        // Clearing makes the next call return only newer messages.
        editor->received.clear();
        return states;
    }

    /** Opens the panel in master mode with the list on screen. */
    void openMasterMode()
    {
        editor->header.macroToggle.triggerClick();
        macros().showToggle.triggerClick();
        deliverAll();
        // The list box gets its bounds only on layout, and rows can only be fetched after that.
        editor->resized();
        // Discards the "MacroHeader" and "MacroMasterMapping" messages that these two clicks send.
        takeStates();
    }

    MacroListComp& row (int index)
    {
        // Null comes back for a row number the list box has no component for, such as one past the
        // last row.
        auto* component = dynamic_cast<MacroListComp*> (editor->mappingPanel.listBox.getComponentForRowNumber (index));
        EXPECT_NE (component, nullptr) << "row " << index;
        return *component;
    }

    // A copy of the four per-macro flags, one for each Map button, taken when called.
    std::array<bool, 4> flags() { return panel().macroMapFlags; }

    void restart()
    {
        // The editor is dropped before SetUp runs again, so no editor outlives the state it was
        // built on.
        editor.reset();
        SetUp();
    }
};
} // namespace

// Unassigned macros show their default name with "(NA)", whatever they are renamed to. An assigned
// macro shows its label. With no label tree at all, the default names show without the suffix.
TEST_F (MacroPanel, DialLabelsShowTheNameOnlyWhileTheMacroDrivesSomething)
{
    struct Case
    {
        const char* name;
        // Runs against the processor before the editor exists.
        std::function<void (MacroPanel&)> setUp;
        std::array<const char*, 4> shown;
    };

    const Case cases[] = {
        {
            "empty label tree (no state loaded)",
            [] (MacroPanel& t) { t.macroMap().macroLabelsTree.removeAllProperties (nullptr); },
            { "Brightness", "Timbre", "Time", "Movement" },
        },
        {
            "default names, nothing assigned",
            [] (MacroPanel&) {},
            { "Brightness(NA)", "Timbre(NA)", "Time(NA)", "Movement(NA)" },
        },
        {
            "macro 2 assigned",
            [] (MacroPanel& t) { t.assign (1, "Filter1 Frequency"); },
            { "Brightness(NA)", "Timbre", "Time(NA)", "Movement(NA)" },
        },
        {
            "renamed and assigned",
            [] (MacroPanel& t) { t.assign (1, "Filter1 Frequency"); t.setLabel (1, "Lead"); },
            { "Brightness(NA)", "Lead", "Time(NA)", "Movement(NA)" },
        },
        {
            "renamed, nothing assigned",
            [] (MacroPanel& t) { t.setLabel (1, "Lead"); },
            { "Brightness(NA)", "Timbre(NA)", "Time(NA)", "Movement(NA)" },
        },
        {
            "two macros with one name",
            [] (MacroPanel& t) {
                t.assign (0, "Filter1 Frequency");
                t.assign (1, "Master Volume");
                t.setLabel (0, "Same");
                t.setLabel (1, "Same");
            },
            { "Same", "Same", "Time(NA)", "Movement(NA)" },
        },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh processor for each case, set up before its editor is built.
        editor.reset();
        // The base fixture's SetUp builds the processor but no editor, so the case can shape the
        // macro map first.
        EditorFixture::SetUp();

        // A missing processor ends the whole test, not just this case.
        if (processor == nullptr)
            return;

        c.setUp (*this);
        editor = std::make_unique<TestEditor> (*processor, makePanel());
        // Called by hand so the labels reflect the state set before construction.
        macros().updateDialLabelNames();

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (labelText (i), juce::String (c.shown[(size_t) i])) << i;
    }
}

TEST_F (MacroPanel, MapButtonsAndTheShowToggleAskForTheirStatesInOrder)
{
    editor->header.macroToggle.triggerClick();
    // Only the header's toggle is on, so the panel enters header mode and nothing more.
    EXPECT_EQ (takeStates(), juce::StringArray ({ "MacroHeader" })) << "show toggle off: only the macro header";
    EXPECT_TRUE (panel().macroHeaderMode);

    macros().showToggle.triggerClick();
    EXPECT_EQ (takeStates(), juce::StringArray ({ "MacroMasterMapping" }));
    EXPECT_TRUE (macros().mapButtons[0]->isVisible());
    // In master mode the dial labels become editable with one click, which the rename test relies
    // on.
    EXPECT_TRUE (macros().dialLabels[0]->isEditableOnSingleClick());

    macros().mapButtons[0]->triggerClick();
    // A Map button on means mapping mode for that macro, with flag and selection set to index 0.
    EXPECT_EQ (takeStates(), juce::StringArray ({ "MacroMapping" }));
    EXPECT_EQ (flags(), (std::array<bool, 4> { true, false, false, false }));
    EXPECT_EQ (editor->mappingPanel.selectedMacro, 0);
    EXPECT_TRUE (panel().macroMappingMode);

    // Map 3 while Map 1 is on: Map 1 lets go first.
    macros().mapButtons[2]->triggerClick();
    EXPECT_EQ (takeStates(), juce::StringArray ({ "MacroHeader", "MacroMapping" }));
    EXPECT_EQ (flags(), (std::array<bool, 4> { false, false, true, false }));
    EXPECT_EQ (editor->mappingPanel.selectedMacro, 2);

    // A release on the Map button that is on switches it off.
    auto& map3 = *macros().mapButtons[2];
    // A real mouse release rather than triggerClick, so the button's own release handling is what
    // switches it off.
    map3.mouseUp (testsupport::mouseEventAt (map3, map3.getLocalBounds().getCentre().toFloat()));
    EXPECT_EQ (takeStates(), juce::StringArray ({ "MacroHeader" }));
    EXPECT_FALSE (map3.getToggleState());
    EXPECT_EQ (flags(), (std::array<bool, 4> {}));
    // Switching off clears every flag but keeps selectedMacro, so the next opening of the list
    // still shows macro 3.
    EXPECT_EQ (editor->mappingPanel.selectedMacro, 2) << "the last macro stays selected";

    // The show toggle off while Map 2 is on: Map 2 lets go, then the panel.
    macros().mapButtons[1]->triggerClick();
    // Drops the messages from Map 2 going on, so only the show toggle's reply is checked.
    takeStates();
    macros().showToggle.triggerClick();
    EXPECT_EQ (takeStates(), juce::StringArray ({ "MacroHeader", "MacroHeader" }));
    EXPECT_FALSE (macros().mapButtons[1]->isVisible());

    // One click of the header's toggle closes the panel, even in master mode.
    macros().showToggle.triggerClick();
    // Puts the panel back in master mode before the header's toggle is clicked.
    takeStates();
    editor->header.macroToggle.triggerClick();
    // The panel steps down through header mode before reaching Default.
    EXPECT_EQ (takeStates(), juce::StringArray ({ "MacroHeader", "Default" }));
    EXPECT_EQ (editor->currentGuiState, states::Default);
    EXPECT_FALSE (editor->header.macroToggle.getToggleState());
    EXPECT_FALSE (macros().showToggle.getToggleState());
}

TEST_F (MacroPanel, AssignRenameAndDeleteReachTheMacroMapAndTheLabels)
{
    assign (0, "Filter1 Frequency");
    // Two assignments to one macro give two rows.
    assign (0, "Master Volume");
    openMasterMode();
    macros().mapButtons[0]->triggerClick();
    deliverAll();

    const auto& rows = editor->mappingPanel.listModel.getRows();
    ASSERT_EQ (rows.size(), 2u);
    // Row numbers are shown one-based.
    EXPECT_EQ (row (1).rowNumberLabel.getText(), "2");
    // A row shows the plain name because its macro drives something.
    EXPECT_EQ (row (1).macroNameLabel.getText(), "Brightness");
    EXPECT_EQ (labelText (0), "Brightness");

    // Renamed on the dial: the label tree and every "Macros" entry of the old name.
    macroMap().macrosTree.setProperty ("0", "Brightness", nullptr);
    // Entry "1" holds a different name, so it must survive the rename untouched.
    macroMap().macrosTree.setProperty ("1", "Timbre", nullptr);
    typeInto (*macros().dialLabels[0], "Lead");
    deliverAll();
    EXPECT_EQ (macroMap().macroLabelsTree.getProperty ("Brightness").toString(), "Lead");
    EXPECT_EQ (macroMap().macrosTree.getProperty ("0").toString(), "Lead");
    EXPECT_EQ (macroMap().macrosTree.getProperty ("1").toString(), "Timbre");
    EXPECT_EQ (labelText (0), "Lead");
    EXPECT_EQ (row (0).macroNameLabel.getText(), "Lead");

    // Renamed in a row.
    typeInto (row (0).macroNameLabel, "Sweep");
    deliverAll();
    // The key stays the default name. Only its value follows each rename.
    EXPECT_EQ (macroMap().macroLabelsTree.getProperty ("Brightness").toString(), "Sweep");
    EXPECT_EQ (labelText (0), "Sweep");

    // Deleting both rows empties the macro; its label shows the default name again.
    row (1).deleteButton.triggerClick();
    deliverAll();
    row (0).deleteButton.triggerClick();
    deliverAll();
    // Both the vector and its tree are emptied, so the two must stay in step.
    EXPECT_TRUE (macroMap().macro1Parameters.empty());
    EXPECT_EQ (macroMap().macro1ParametersTree.getNumProperties(), 0);
    EXPECT_EQ (editor->mappingPanel.listModel.getNumRows(), 0);
    // Unassigned again, so the dial falls back to the default name with the suffix, not "Sweep".
    EXPECT_EQ (labelText (0), "Brightness(NA)");
}

TEST_F (MacroPanel, DeletingUnderOneOfTwoMacrosWithOneNameLeavesTheOtherAlone)
{
    setLabel (0, "Same");
    setLabel (1, "Same");
    assign (0, "Filter1 Frequency");
    // Both macros map the same parameter under the same label. Only the position of the dial tells
    // them apart.
    assign (1, "Filter1 Frequency");
    openMasterMode();
    macros().mapButtons[0]->triggerClick();
    deliverAll();

    row (0).deleteButton.triggerClick();
    deliverAll();
    EXPECT_TRUE (macroMap().macro1Parameters.empty());
    // The delete under macro 1 must not reach macro 2 through the shared label or parameter.
    EXPECT_EQ (macroMap().macro2Parameters, std::vector<juce::String> { "Filter1 Frequency" });
}

// Rows hold limits in parameter units, and the boxes show them as fractions of the full range.
// Example: stored 0.25 for 30..22000 gives 30 + 0.25 × 21970 = 5522.5 in the row and 0.25 in the
// box.
TEST_F (MacroPanel, RowsShowTheSweptRangeAsFractionsOfTheFullRange)
{
    struct Case
    {
        const char* name;
        juce::String id;
        float storedMin, storedMax; // NaN: left as built
        float rowMin, rowMax;       // parameter units
        // Expected values of the minimum and maximum boxes.
        double boxMin, boxMax;
    };

    // NaN marks cases whose range record is not touched.
    const auto unset = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { "never edited", "Filter1 Frequency", unset, unset, 30.0f, 22000.0f, 0.0, 1.0 },
        { "stored fractions", "Filter1 Frequency", 0.25f, 0.75f, 5522.5f, 16507.5f, 0.25, 0.75 },
        { "below zero: parameter units", "Keyboard Detune", -0.1f, 0.5f, -0.1f, 0.5f, 0.4, 1.0 },
        { "an empty full range", "Macro 2", unset, unset, 0.0f, 0.0f, 0.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case needs its own processor, because the range record is edited in place.
        restart();

        if (processor == nullptr)
            return;

        if (! std::isnan (c.storedMin))
        {
            auto* record = processor->parameterMap.findRange (c.id);
            record->macroMin = c.storedMin;
            record->macroMax = c.storedMax;
        }

        assign (0, c.id);
        openMasterMode();
        macros().mapButtons[0]->triggerClick();
        deliverAll();

        ASSERT_EQ (editor->mappingPanel.listModel.getRows().size(), 1u);
        const auto& data = editor->mappingPanel.listModel.getRows()[0];
        EXPECT_NEAR (data.minimum, c.rowMin, 1e-2f);
        EXPECT_NEAR (data.maximum, c.rowMax, 1e-2f);
        EXPECT_NEAR (row (0).minimumBox.getValue(), c.boxMin, 1e-3);
        EXPECT_NEAR (row (0).maximumBox.getValue(), c.boxMax, 1e-3);
        // The boxes always work on a 0..1 scale.
        EXPECT_DOUBLE_EQ (row (0).maximumBox.getMaximum(), 1.0);
    }
}

TEST_F (MacroPanel, AnEditedLimitIsStoredAndTheMacroFollowsIt)
{
    const juce::String id { "Filter1 Frequency" }; // 30 .. 22000
    assign (0, id);
    openMasterMode();
    macros().mapButtons[0]->triggerClick();
    deliverAll();

    typeInto (row (0).minimumBox, "0.25");
    deliverAll();

    const auto* record = processor->parameterMap.findRange (id);
    EXPECT_FLOAT_EQ (record->macroMin, 0.25f);
    // The untouched upper limit stays at its full value of 1.
    EXPECT_FLOAT_EQ (record->macroMax, 1.0f);
    // The macro map's mins and maxes trees mirror the record under entry "0".
    EXPECT_DOUBLE_EQ ((double) macroMap().macrosMinsTree.getProperty ("0"), 0.25);
    EXPECT_DOUBLE_EQ ((double) macroMap().macrosMaxesTree.getProperty ("0"), 1.0);

    // The macro at its bottom puts the parameter at the new lower limit.
    processor->parametersById.at (KRBaseParameters::macro1ID)->setValueNotifyingHost (0.0f);
    // Applies the macro value to its mapped parameters.
    processor->updateState();
    // 30 + 0.25 × 21970 = 5522.5: the macro's bottom now lands at the new lower limit, not at 30.
    EXPECT_NEAR (valueOf (id), 30.0f + 0.25f * 21970.0f, 1.0f);

    // Arrow keys are saved like drags.
    row (0).maximumBox.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    // One down-key step takes the maximum from 1.0 to 0.99, and the record holds the new value at
    // once.
    EXPECT_NEAR (processor->parameterMap.findRange (id)->macroMax, 0.99f, 1e-4f);
}

TEST_F (MacroPanel, LaysOutTheDialsAndTheListBesideThemInMasterMode)
{
    auto& mapping = editor->mappingPanel;
    mapping.setBounds (0, 0, 1600, 900);
    // No notification, so only layout changes and no mode messages are sent.
    macros().showToggle.setToggleState (true, juce::dontSendNotification);
    mapping.resized();

    // In master mode the dials sit at x 192, and their right edge at 592 leaves a 20-pixel gap
    // before the list frame at 612.
    EXPECT_EQ (macros().getBounds(), juce::Rectangle<int> (192, 16, 400, 112));
    EXPECT_EQ (mapping.outerPanel, juce::Rectangle<float> (612.0f, 16.0f, 800.0f, 112.0f));
    EXPECT_EQ (mapping.columnTitles[0].getBounds(), juce::Rectangle<int> (642, 28, 192, 16));
    EXPECT_EQ (mapping.columnTitles[3].getBounds(), juce::Rectangle<int> (1239, 28, 138, 16));
    // The list box is inset 8 pixels on each side and 28 from the frame's top: 612 + 8 = 620, 16 +
    // 28 = 44, 800 − 16 = 784, 112 − 34 = 78.
    EXPECT_EQ (mapping.listBox.getBounds(), juce::Rectangle<int> (620, 44, 784, 78));
    EXPECT_EQ (mapping.listBox.getRowHeight(), 25);

    macros().showToggle.setToggleState (false, juce::dontSendNotification);
    mapping.resized();
    EXPECT_EQ (macros().getBounds(), juce::Rectangle<int> (592, 16, 400, 112));
    // The frame starts at the panel's width, so the list is moved off screen rather than hidden.
    EXPECT_EQ (mapping.outerPanel.getX(), 1600.0f) << "the list lies beyond the right edge";
}
