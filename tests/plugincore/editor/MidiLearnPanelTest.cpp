#include "PanelTestSupport.h"

#include "plugincore/editor/MidiHeaderComponent.h"
#include "plugincore/editor/MidiListComp.h"
#include "rui_components/ResizableImageOverlayComp.h"

using namespace editortest;
namespace states = KRBaseGuiStates;

namespace
{
struct MidiLearnPanel : ShellEditorFixture
{
    void SetUp() override
    {
        ShellEditorFixture::SetUp();

        if (processor != nullptr)
            processor->prepareToPlay (44100.0, 64);
    }

    /** Opens the panel (the MIDI-learn state) so that its rows are on screen. */
    void openPanel()
    {
        editor->setGuiState (states::MidiMapping);
        processor->midiMap.learnArmed = true;
        editor->resized();
    }

    MidiListComp& row (int index)
    {
        auto* component = dynamic_cast<MidiListComp*> (editor->midiPanel.listBox.getComponentForRowNumber (index));
        EXPECT_NE (component, nullptr) << "row " << index;
        return *component;
    }

    void setMidiRange (const juce::String& id, float minimum, float maximum)
    {
        processor->parameterMap.setMidiRange (processor->parameterMap.indexOf (id), minimum, maximum);
    }
};
} // namespace

TEST_F (MidiLearnPanel, RowsFollowTheMapEntriesAndEachKeepsItsOwnLimits)
{
    auto& map = processor->midiMap;
    map.midiAssignments = { { 1, 74, "Filter1 Frequency" },
                            { -1, -1, "Master Volume" },
                            { 3, 20, "No Such Parameter" },
                            { 16, 127, "Filter1 Resonance" } };
    map.rewriteTrees();
    setMidiRange ("Filter1 Frequency", 100.0f, 5000.0f);
    setMidiRange ("Filter1 Resonance", 10.0f, 90.0f);
    openPanel();

    const std::vector<MidiData> expected {
        { "1", "74", "Filter1 Frequency", 100.0f, 5000.0f },
        { "-", "-", "Master Volume", -80.0f, 6.0f }, // armed, not learned yet
        { "3", "20", "No Such Parameter", 0.0f, 0.0f },
        { "16", "127", "Filter1 Resonance", 10.0f, 90.0f }, // not shifted by the unknown row
    };
    EXPECT_EQ (editor->midiPanel.listModel.getRows(), expected);
    EXPECT_EQ (editor->midiPanel.listBox.getSelectedRow(), 0) << "no learn target: the first row";

    struct Shown
    {
        int row;
        juce::String number;
        double minimum, maximum, rangeStart, rangeEnd;
    };

    // Each box spans the parameter's full range, whatever limits were saved.
    for (const auto& s : { Shown { 0, "1", 100.0, 5000.0, 30.0, 22000.0 }, Shown { 1, "2", -80.0, 6.0, -80.0, 6.0 },
                           Shown { 3, "4", 10.0, 90.0, 0.0, 100.0 } })
    {
        SCOPED_TRACE (s.row);
        auto& r = row (s.row);
        EXPECT_EQ (r.rowNumberLabel.getText(), s.number);
        EXPECT_DOUBLE_EQ (r.minimumBox.getValue(), s.minimum);
        EXPECT_DOUBLE_EQ (r.maximumBox.getValue(), s.maximum);
        EXPECT_DOUBLE_EQ (r.minimumBox.getMinimum(), s.rangeStart);
        EXPECT_DOUBLE_EQ (r.maximumBox.getMaximum(), s.rangeEnd);
    }

    // Only learned entries mark their controls.
    const auto& controls = panel().getSliderMap();
    EXPECT_FALSE (controls.find ("Master Volume")->second->midiMapped);
    const auto frequency = controls.find ("Filter1 Frequency");
    if (frequency != controls.end())
    {
        EXPECT_TRUE (frequency->second->midiMapped);
    }
}

// Learning by press, and editing, deleting and learning again through the
// rows, are tried in the synth's editor (tests/synth_editor), whose panel
// learns by press and refreshes this list.

TEST_F (MidiLearnPanel, LimitsAtOrBeyondTheRangeEndsGoBackToTheirOwnEnd)
{
    auto& map = processor->midiMap;
    map.midiAssignments = { { 1, 21, "Filter1 Resonance" } };
    map.rewriteTrees();
    openPanel();
    auto& r = row (0);

    struct Case
    {
        bool minimumBox;
        double typed, minimum, maximum;
    };

    const Case cases[] = {
        { true, 100.0, 0.0, 100.0 }, // the minimum dragged to the top goes back to the bottom
        { true, 30.0, 30.0, 100.0 }, // strictly inside: kept
        { false, 60.0, 30.0, 60.0 }, // strictly inside: kept
        { false, 0.0, 30.0, 100.0 }, // the maximum dragged to the bottom goes back to the top
    };

    for (const auto& c : cases)
    {
        typeInto (c.minimumBox ? r.minimumBox : r.maximumBox, juce::String (c.typed));
        const auto* record = processor->parameterMap.findRange ("Filter1 Resonance");
        EXPECT_FLOAT_EQ (record->minValue, (float) c.minimum) << c.typed;
        EXPECT_FLOAT_EQ (record->maxValue, (float) c.maximum) << c.typed;
    }

    // A swap stores both at once; twice gives back what was there.
    r.swapButton.triggerClick();
    deliverAll();
    EXPECT_FLOAT_EQ (processor->parameterMap.findRange ("Filter1 Resonance")->minValue, 100.0f);
    r.swapButton.triggerClick();
    deliverAll();
    EXPECT_FLOAT_EQ (processor->parameterMap.findRange ("Filter1 Resonance")->minValue, 30.0f);
    EXPECT_FLOAT_EQ (processor->parameterMap.findRange ("Filter1 Resonance")->maxValue, 100.0f);
}

TEST_F (MidiLearnPanel, AnEqualMinimumAndMaximumNeverMakeAnEmptyBoxRange)
{
    auto& map = processor->midiMap;
    map.midiAssignments = { { 1, 21, "Filter1 Resonance" } };
    map.rewriteTrees();
    setMidiRange ("Filter1 Resonance", 40.0f, 40.0f);
    openPanel();

    EXPECT_DOUBLE_EQ (row (0).minimumBox.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (row (0).minimumBox.getMaximum(), 100.0);
    EXPECT_DOUBLE_EQ (row (0).maximumBox.getValue(), 40.0);
}
