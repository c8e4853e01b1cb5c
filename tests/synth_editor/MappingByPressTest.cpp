// MIDI learn and macro assignment in the synth's editor, done as a player
// does them: the header's toggles, a press on a knob, a controller or a
// program change played into the processor, a preset stepped to from the
// header; and what the mapping lists and the knob's mark show after each.

#include "DisplayTestSupport.h"

#include "plugincore/editor/MidiListComp.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "rui_components/ResizableImageOverlayComp.h"
#include "synth_editor/PluginEditor.h"
#include "synth_editor/VelmoraMainComponent.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace displaytest;

namespace
{
namespace states = KRBaseGuiStates;

/** The staged factory presets in the resources folder, for as long as it lives. */
struct FactoryPresetsLink
{
    explicit FactoryPresetsLink (const juce::File& resources) : link (resources.getChildFile ("Presets"))
    {
        juce::File (VELMORA_TEST_RESOURCES_DIR).getChildFile ("Presets").createSymbolicLink (link, true);
    }

    ~FactoryPresetsLink() { link.deleteFile(); }

    const juce::File link;
};

struct MappingByPress : ::testing::Test
{
    MappingByPress()
    {
        processor.pendingDefaultPresetName = {};
        processor.splashPending = false;
        processor.prepareToPlay (44100.0, blockSize);

        editor.reset (dynamic_cast<VelmoraAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        editor->setSize (1500, 800);
        pumpUntil ([this] { return ! panel().isStillLoading(); }, 30000);
        testsupport::deliverPending();
    }

    ~MappingByPress() override
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        testsupport::deliverPending();
    }

    VelmoraMainComponent& panel() { return dynamic_cast<VelmoraMainComponent&> (*editor->mainComponent); }

    ResizableImageComponent& knob (const juce::String& id) { return *panel().sliderMap.find (id)->second; }

    int knobMark (const juce::String& id) { return dynamic_cast<ResizableImageOverlayComp&> (*knob (id).mappingOverlay).mappingState; }

    /** A pointer's press and release on a header or macro-panel button, and
        the editor in `state` after it. (A programmatic click would leave the
        button looking pressed until it is painted, which an editor that is
        not on screen never is.) */
    void click (juce::Button& button, const juce::Identifier& state)
    {
        const auto centre = button.getLocalBounds().getCentre().toFloat();
        auto& target = static_cast<juce::Component&> (button);
        target.mouseDown (testsupport::mouseEventAt (button, centre));
        target.mouseUp (testsupport::mouseEventAt (button, centre, {}));
        ASSERT_TRUE (pumpUntil ([&] { return editor->currentGuiState == state; })) << state.toString();
    }

    /** A left-button press on the knob, as the framework hands it to the
        control (which listens to its face). */
    void press (const juce::String& id)
    {
        auto& control = knob (id);
        control.mouseDown (testsupport::mouseEventAt (control, control.getLocalBounds().getCentre().toFloat()));
        testsupport::deliverPending();
    }

    /** One audio block that carries `message`, as a MIDI device plays it. */
    void play (const juce::MidiMessage& message)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        processor.processBlock (buffer, midi);
    }

    /** The value the engine plays for `id`, once the message thread has
        handed what the audio thread mapped on to it, after one more block. */
    float engineValue (const juce::String& id, float expected)
    {
        pumpUntil ([&] { return std::abs (processor.getFloatValue (id) - expected) < 1.0e-3f; }, 2000);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer none;
        processor.processBlock (buffer, none);
        return processor.synthEngine.getParamByIndex (processor.parameterMap.findRange (id)->engineIndex).value;
    }

    const std::vector<MidiData>& midiRows() { return editor->midiPanel.listModel.getRows(); }

    MidiListComp& midiRow (int index)
    {
        auto* row = dynamic_cast<MidiListComp*> (editor->midiPanel.listBox.getComponentForRowNumber (index));
        EXPECT_NE (row, nullptr) << "row " << index;
        return *row;
    }

    std::vector<juce::String> macroRows()
    {
        std::vector<juce::String> ids;
        for (const auto& row : editor->mappingPanel.listModel.getRows())
            ids.push_back (row.parameterId);
        return ids;
    }

    /** Opens the macro panel in its master mode and chooses macro `number` (1..4) with its Map button. */
    void chooseMacro (int number)
    {
        click (editor->header.macroToggle, states::MacroHeader);
        click (editor->mappingPanel.macroComponent.showToggle, states::MacroMasterMapping);
        click (*editor->mappingPanel.macroComponent.mapButtons[number - 1], states::MacroMapping);
    }

    /** Keeps a picture of the whole editor in the build folder, for people to look at. */
    void keepPicture (const juce::String& name)
    {
        const auto file = juce::File (VELMORA_TEST_SCREENSHOTS_DIR).getSiblingFile ("mapping-by-press").getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (editor->createComponentSnapshot (editor->getLocalBounds()), out));
        std::cout << "[          ] picture " << file.getFullPathName() << "\n";
    }

    static constexpr int blockSize = 64;
    ResourcesFixture resources;
    FactoryPresetsLink presets { resources.root() };
    std::unique_ptr<AnalogPluginProcessor> owner = createAnalogPluginProcessor ([] (AnalogPluginProcessor& p) {
        return std::make_unique<VelmoraAudioProcessorEditor> (p);
    });
    AnalogPluginProcessor& processor = *owner;
    std::unique_ptr<VelmoraAudioProcessorEditor> editor;
};
} // namespace

TEST_F (MappingByPress, ALearntControllerShowsInItsRowSelectedAndMarksTheKnobAtOnce)
{
    click (editor->header.midiLearnToggle, states::MidiMapping);
    press ("Osc1 Detune");
    play (juce::MidiMessage::controllerEvent (1, 21, 64));
    ASSERT_TRUE (pumpUntil ([this] { return midiRows().size() == 1 && midiRows()[0].controller == "21"; }));

    // The press shows the new target's row at once, selected, still unassigned.
    press ("Filter1 Resonance");
    ASSERT_EQ (midiRows().size(), 2u);
    EXPECT_EQ (midiRows()[1], (MidiData { "-", "-", "Filter1 Resonance", 0.0f, 100.0f }));
    EXPECT_EQ (editor->midiPanel.listBox.getSelectedRow(), 1);
    EXPECT_EQ (knobMark ("Filter1 Resonance"), 1);

    // The controller that completes the learn fills the row and marks the knob.
    play (juce::MidiMessage::controllerEvent (2, 30, 127));
    ASSERT_TRUE (pumpUntil ([this] { return midiRows()[1].controller == "30"; }));
    EXPECT_EQ (midiRows()[1].channel, "2");
    EXPECT_EQ (midiRow (1).controllerLabel.getText(), "30");
    EXPECT_EQ (editor->midiPanel.listBox.getSelectedRow(), 1);
    EXPECT_TRUE (knob ("Filter1 Resonance").midiMapped);
    EXPECT_EQ (knobMark ("Filter1 Resonance"), 4);
    EXPECT_EQ (knobMark ("Osc1 Detune"), 4);
    EXPECT_NEAR (engineValue ("Filter1 Resonance", 100.0f), 100.0f, 1e-3f);
    keepPicture ("midi-learn-after-a-learn-by-press");

    // A preset brings its own mappings (none, for a factory preset).
    editor->header.presetStrip.nextButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return midiRows().empty(); }));
    EXPECT_EQ (editor->midiPanel.listBox.getComponentForRowNumber (0), nullptr);
    EXPECT_FALSE (knob ("Filter1 Resonance").midiMapped);
    EXPECT_EQ (knobMark ("Filter1 Resonance"), 1);
}

TEST_F (MappingByPress, LearnEditLimitsDeleteAndLearnAgainDriveTheEngineAsShown)
{
    const juce::String id { "Filter1 Resonance" }; // 0 .. 100
    click (editor->header.midiLearnToggle, states::MidiMapping);

    // Learn: the message that completes learning moves the parameter.
    press (id);
    play (juce::MidiMessage::controllerEvent (1, 21, 127));
    ASSERT_TRUE (pumpUntil ([this] { return midiRows().size() == 1 && midiRows()[0].controller == "21"; }));
    EXPECT_EQ (processor.midiMap.midiAssignments, (std::vector<KRUtilities::Vector3D> { { 1, 21, id } }));
    EXPECT_NEAR (engineValue (id, 100.0f), 100.0f, 1e-3f);

    // A typed maximum is saved like a drag and the very next message follows it.
    type (midiRow (0).maximumBox, "50");
    play (juce::MidiMessage::controllerEvent (1, 21, 127));
    EXPECT_NEAR (engineValue (id, 50.0f), 50.0f, 1e-3f);

    // An arrow-key step is saved like a drag too (a hundredth of the range).
    midiRow (0).minimumBox.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    play (juce::MidiMessage::controllerEvent (1, 21, 0));
    EXPECT_NEAR (engineValue (id, 1.0f), 1.0f, 1e-3f);

    // The limits can grow back: the box still spans the full range.
    type (midiRow (0).maximumBox, "80");
    play (juce::MidiMessage::controllerEvent (1, 21, 127));
    EXPECT_NEAR (engineValue (id, 80.0f), 80.0f, 1e-3f);

    // Delete: the controller no longer drives the parameter, nor marks the knob.
    midiRow (0).deleteButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return midiRows().empty(); }));
    EXPECT_EQ (processor.midiMap.midiChannelsTree.getNumProperties(), 0);
    EXPECT_EQ (editor->midiPanel.listBox.getComponentForRowNumber (0), nullptr) << "no stale row left on screen";
    EXPECT_FALSE (knob (id).midiMapped);
    // What the audio thread mapped is handed on now, not at the next poll, so
    // the check below cannot run before the controller arrived.
    play (juce::MidiMessage::controllerEvent (1, 21, 20));
    processor.handleAudioThreadRequests();
    EXPECT_NEAR (processor.getFloatValue (id), 80.0f, 1e-3f) << "the deleted controller still drives the parameter";
    EXPECT_NEAR (engineValue (id, 80.0f), 80.0f, 1e-3f);

    // Learn again: the full range is back.
    press (id);
    play (juce::MidiMessage::controllerEvent (2, 30, 127));
    EXPECT_NEAR (engineValue (id, 100.0f), 100.0f, 1e-3f);
    play (juce::MidiMessage::controllerEvent (2, 30, 0));
    EXPECT_NEAR (engineValue (id, 0.0f), 0.0f, 1e-3f);
    EXPECT_TRUE (pumpUntil ([this] { return midiRows().size() == 1 && midiRows()[0].controller == "30"; }));
}

TEST_F (MappingByPress, APressAssignsToTheChosenMacroSwitchesItsMapButtonOffAndTheListShowsIt)
{
    auto& dials = editor->mappingPanel.macroComponent;
    chooseMacro (2);
    EXPECT_TRUE (macroRows().empty());

    press ("Osc2 Detune");
    EXPECT_EQ (*processor.macroMap.macroGroups[1].parameters, (std::vector<juce::String> { "Osc2 Detune" }));
    EXPECT_EQ (macroRows(), (std::vector<juce::String> { "Osc2 Detune" }));
    EXPECT_TRUE (knob ("Osc2 Detune").macroMapped);
    for (auto* map : dials.mapButtons)
        EXPECT_FALSE (map->getToggleState());
    EXPECT_EQ (panel().macroMapFlags, (std::array<bool, 4> {}));

    // The Map button going off tells the editor: one press, one assignment.
    EXPECT_TRUE (pumpUntil ([this] { return editor->currentGuiState == states::MacroHeader; }));
    EXPECT_EQ (macroRows(), (std::vector<juce::String> { "Osc2 Detune" })) << "the list keeps the chosen macro";
    EXPECT_TRUE (dials.showToggle.getToggleState()) << "the list stays in view";
    for (auto* map : dials.mapButtons)
        EXPECT_EQ (map->getState(), juce::Button::buttonNormal) << "no Map button keeps a pressed look";
    keepPicture ("macro-list-after-an-assignment-by-press");

    // A preset stepped to while the panel is open: the list shows the
    // preset's assignments to that macro.
    const auto before = processor.getPresetName();
    editor->header.presetStrip.nextButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return processor.getPresetName() != before; }));
    ASSERT_TRUE (pumpUntil ([this] { return macroRows() == *processor.macroMap.macroGroups[1].parameters; }));
    EXPECT_NE (macroRows(), (std::vector<juce::String> { "Osc2 Detune" }));
}

TEST_F (MappingByPress, AnEditedMappingListMarksEveryControlAgainFromTheTrees)
{
    processor.midiMap.midiAssignments = { { 1, 74, "Filter1 Frequency" } };
    processor.midiMap.rewriteTrees();
    processor.macroMap.setMacroGroup ("Amp1 Level", "Amp1 Level", true, processor.macroMap.macroGroups[0]);
    knob ("Osc1 Detune").midiMapped = knob ("Osc1 Detune").macroMapped = true;

    juce::ChangeBroadcaster* lists[] = { &editor->midiPanel, &editor->mappingPanel };

    for (auto* list : lists)
    {
        list->sendSynchronousChangeMessage();
        EXPECT_TRUE (knob ("Filter1 Frequency").midiMapped);
        EXPECT_TRUE (knob ("Amp1 Level").macroMapped);
        EXPECT_FALSE (knob ("Osc1 Detune").midiMapped);
        EXPECT_FALSE (knob ("Osc1 Detune").macroMapped);
    }
}
