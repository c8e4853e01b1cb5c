/*
 * Tests the main control panel built from the GUI layout: one control per layout entry plus a
 * hidden overlay above each knob, binding to parameters through slider, button and radio
 * attachments, radio options kept exclusive by their parameter, the pitch wheel's mouse wheel
 * step, and behaviour without the panel picture. Panels come from the fixture's makePanel. The
 * helpers reach the inner slider or button of a control, find a control by layout name, and list
 * the radio options of a parameter that show as on.
 */
#include "EditorFixture.h"

#include "plugincore/processor/BaseParameters.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "rui_components/ResizableImageOverlayComp.h"
#include "support/MouseEvents.h"

using namespace editortest;

namespace
{
juce::Slider& sliderOf (ResizableImageComponent& control)
{
    // Only for controls whose owned component is a juce::Slider, that is knobs and wheels.
    return *dynamic_cast<juce::Slider*> (control.getOwnedComponent());
}

juce::Button& buttonOf (ResizableImageComponent& control)
{
    // The reference dynamic_cast throws std::bad_cast when the control is not a button control.
    return dynamic_cast<ResizableImageButtonComp&> (control).innerButton;
}

ResizableImageComponent& controlNamed (MainComponent& panel, const juce::String& layoutName)
{
    for (auto* control : panel.allControls)
        if (control->controlName == layoutName)
            return *control;

    // Throwing with the name makes a missing layout name fail the test with that name.
    throw std::out_of_range (layoutName.toStdString());
}

/** The layout names of the option buttons of `id` that show as on. */
juce::StringArray optionsOn (MainComponent& panel, const juce::String& id)
{
    juce::StringArray on;
    // sliderMap can hold several controls under one parameter id, one for each radio option.
    const auto [first, last] = panel.getSliderMap().equal_range (id);

    for (auto it = first; it != last; ++it)
        if (buttonOf (*it->second).getToggleState())
            on.add (it->second->controlName);

    return on;
}
} // namespace

using MainPanel = EditorFixture;

TEST_F (MainPanel, MakesOneControlPerLayoutEntryAndOneHiddenOverlayDirectlyAboveEveryKnob)
{
    const auto panel = makePanel();
    const auto& layout = processor->guiXmlParser.dataMap;

    ASSERT_EQ (layout.size(), 148u);
    EXPECT_EQ (panel->sliderMap.size(), 148u);
    // Only imageSlider entries get an overlay: 33 of the 148.
    EXPECT_EQ (panel->overlayMap.size(), 33u);
    EXPECT_EQ (panel->allControls.size(), 148 + 33);

    for (const auto& [name, data] : layout)
    {
        SCOPED_TRACE (name);
        auto& control = controlNamed (*panel, name);
        EXPECT_EQ (control.paramName, data.param);
        EXPECT_TRUE (control.isVisible());
        // Every control scales from the panel's whole design area.
        EXPECT_EQ (control.sourceArea, panel->getDesignArea());

        const auto [first, last] = panel->sliderMap.equal_range (data.param);
        // Each control sits exactly once under its own parameter.
        EXPECT_EQ (std::count_if (first, last, [&] (auto& entry) { return entry.second == &control; }), 1);

        auto* overlay = dynamic_cast<ResizableImageOverlayComp*> (control.mappingOverlay);
        ASSERT_EQ (overlay != nullptr, data.style == GuiXmlParser::imageSlider);

        if (overlay != nullptr)
        {
            EXPECT_FALSE (overlay->isVisible());
            EXPECT_EQ (overlay->targetControl, &control);
            EXPECT_EQ (overlay->getThreadName(), data.param + "_Overlay");
            // The overlay follows its knob directly in child order, so it paints just above it,
            // and the same order holds in allControls.
            EXPECT_EQ (panel->getIndexOfChildComponent (overlay), panel->getIndexOfChildComponent (&control) + 1);
            EXPECT_EQ (panel->allControls.indexOf (overlay), panel->allControls.indexOf (&control) + 1);
        }
    }

    // Radio options of one parameter come in the order of their layout names.
    juce::StringArray filterModes;
    const auto [first, last] = panel->sliderMap.equal_range ("Filter1 Mode");
    for (auto it = first; it != last; ++it)
        filterModes.add (it->second->controlName);
    // The options run in sorted order of their layout names, not by mode value: HP is value 3 yet
    // comes after BP and Formant.
    EXPECT_EQ (filterModes.joinIntoString (","), "Filter1 Mode_BP,Filter1 Mode_BP_type2,Filter1 Mode_Formant,"
                                                 "Filter1 Mode_Formant_type2,Filter1 Mode_HP,Filter1 Mode_HP_type2,"
                                                 "Filter1 Mode_LP,Filter1 Mode_LP_type2");
}

TEST_F (MainPanel, EveryControlFollowsItsParameterAfterBindingAndCarriesItsIdentifierAndName)
{
    const auto panel = makePanel();

    EXPECT_EQ (panel->sliderAttachments.size(), 35) << "33 knobs and 2 wheels";
    EXPECT_EQ (panel->buttonAttachments.size(), 13) << "the on/off switches";
    EXPECT_EQ (panel->radioAttachments.size(), 36) << "waveforms, filter modes, sync and page options";
    // The 13 switches and 36 radio options together.
    EXPECT_EQ (panel->radioControls.size(), 13 + 36);
    EXPECT_EQ (panel->radioGroups[1003].size(), 8) << "the Filter1 Mode options";

    int bound = 0;

    for (const auto& [id, control] : panel->sliderMap)
    {
        // Keys and picture holders have no parameter and are skipped.
        if (processor->parametersById.count (id) == 0)
            continue;

        SCOPED_TRACE (control->controlName);
        EXPECT_EQ (control->getComponentID(), id);
        EXPECT_EQ (control->getName(), id);
        auto& p = parameter (id);
        ++bound;

        if (auto* buttonControl = dynamic_cast<ResizableImageButtonComp*> (control))
        {
            const auto [first, last] = panel->radioAttachmentsByParameter.equal_range (id);
            const auto option = std::find_if (first, last, [&] (auto& entry) { return &entry.second->button == &buttonControl->innerButton; });

            // No radio attachment under the id marks an on/off switch, which follows 1.0 and 0.0
            // directly.
            if (first == last)
            {
                p.setValueNotifyingHost (1.0f);
                EXPECT_TRUE (buttonControl->innerButton.getToggleState());
                p.setValueNotifyingHost (0.0f);
                EXPECT_FALSE (buttonControl->innerButton.getToggleState());
            }
            else
            {
                ASSERT_NE (option, last) << "every radio option of the layout has its engine description";
                // The option's buttonValue is in parameter units, so it is converted to 0..1
                // before it is sent to the host.
                p.setValueNotifyingHost (p.convertTo0to1 ((float) option->second->buttonValue));
                EXPECT_TRUE (buttonControl->innerButton.getToggleState());
            }
        }
        else
        {
            p.setValueNotifyingHost (0.25f);
            // The slider works in parameter units, so it shows the converted value, not 0.25.
            EXPECT_DOUBLE_EQ (sliderOf (*control).getValue(), p.convertFrom0to1 (0.25f));
        }
    }

    // 148 − 61 − 3 = 84 controls were checked.
    EXPECT_EQ (bound, 148 - 61 - 3) << "every control but the keys and the three picture holders";

    // Option identifiers and layout names may differ in letter case.
    const auto lfo1Page = panel->radioAttachmentsByOption.find ("1group_Selection_Lfo1");
    ASSERT_NE (lfo1Page, panel->radioAttachmentsByOption.end());
    EXPECT_EQ (&lfo1Page->second->button, &buttonOf (controlNamed (*panel, "1group_Selection_LFO1")));
    EXPECT_EQ (panel->radioAttachmentsByOption.size(), 36u);
}

TEST_F (MainPanel, BindingASecondTimeBindsNothingTwice)
{
    const auto panel = makePanel();
    panel->linkParamsWithAttachments();
    // Reset after both bindings, so only calls caused by the change below count.
    panel->sliderCalls = 0;

    EXPECT_EQ (panel->sliderAttachments.size(), 35);
    EXPECT_EQ (panel->radioAttachments.size(), 36);

    parameter ("Master Volume").setValueNotifyingHost (0.3f);
    // One call proves the second binding added no second listener.
    EXPECT_EQ (panel->sliderCalls, 1) << "the product panel hears each slider once";
}

TEST_F (MainPanel, RadioOptionsAreExclusiveThroughTheirParameterWhicheverWayItMoves)
{
    const auto panel = makePanel();
    panel->buttonCalls = 0; // the switches that bound as on

    // A click on an option.
    buttonOf (controlNamed (*panel, "Filter1 Mode_HP")).triggerClick();
    // Lets the queued parameter change reach the panel.
    testsupport::deliverPending();
    // The HP option stands for mode value 3.
    EXPECT_FLOAT_EQ (valueOf ("Filter1 Mode"), 3.0f);
    EXPECT_EQ (optionsOn (*panel, "Filter1 Mode"), juce::StringArray ("Filter1 Mode_HP"));
    EXPECT_EQ (panel->buttonCalls, 1);

    // The host.
    auto& mode = parameter ("Filter1 Mode");
    mode.setValueNotifyingHost (mode.convertTo0to1 (8.0f));
    EXPECT_EQ (optionsOn (*panel, "Filter1 Mode"), juce::StringArray ("Filter1 Mode_BP_type2"));

    // A mapped controller, played into the audio block.
    processor->midiMap.midiAssignments = { { 1, 20, "Filter1 Mode" } };
    processor->midiMap.rewriteTrees();
    // The processor must be prepared before processBlock can run.
    processor->prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 127), 0);
    processor->processBlock (buffer, midi);
    // The change made on the audio side reaches the buttons asynchronously, so the test pumps
    // messages until the right option shows.
    EXPECT_TRUE (pumpUntil ([&] { return optionsOn (*panel, "Filter1 Mode") == juce::StringArray ("Filter1 Mode_Formant_type2"); }));
    EXPECT_FLOAT_EQ (valueOf ("Filter1 Mode"), 10.0f);
    // Buttons that follow a parameter do not count as clicks.
    EXPECT_EQ (panel->buttonCalls, 1) << "following the parameter clicks nothing";
}

// The spring-back after a mouse drag is tried with real pointer events in the
// window test.
TEST_F (MainPanel, AMouseWheelStepOverThePitchWheelLeavesItAtItsCentre)
{
    const auto panel = makePanel();
    auto& wheel = sliderOf (*panel->sliderMap.find (KRBaseParameters::pitchBendID)->second);
    // The wheel has a drag-end handler, which the spring-back relies on.
    ASSERT_NE (wheel.onDragEnd, nullptr);

    std::vector<double> values;
    wheel.onValueChange = [&] { values.push_back (wheel.getValue()); };

    // The step is a drag of its own, which ends at once: no note stays bent.
    juce::MouseWheelDetails step {};
    step.deltaY = 0.2f;
    wheel.mouseWheelMove (testsupport::mouseEventAt (wheel, {}, {}), step);

    // Exactly two changes: the step's own move, then the return to the centre.
    ASSERT_EQ (values.size(), 2u);
    EXPECT_GT (values[0], 512.0) << "the step moved the wheel";
    EXPECT_DOUBLE_EQ (values[1], 512.0);
    // The parameter ends at the centre as well, not just the slider.
    EXPECT_FLOAT_EQ (valueOf (KRBaseParameters::pitchBendID), 512.0f);
}

TEST_F (MainPanel, WithoutItsPictureThePanelWarnsOnceStillBindsAndPlacesNothing)
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    const auto before = modal.getNumModalComponents();

    // An empty image stands for the missing panel picture.
    TestPanel panel (*processor, {});
    panel.linkParamsWithAttachments();
    // A second panel checks that the warning is not shown again.
    TestPanel another (*processor, {});

    // Without a display, as on a headless run, no alert is shown at all.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        EXPECT_EQ (modal.getNumModalComponents(), before) << "no display, no box";
    }
    else
    {
        ASSERT_EQ (modal.getNumModalComponents(), before + 1) << "one box, however many parts miss the pictures";
        auto* alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (0));
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Halvorn: ALERT!");
        // Closing the box and delivering messages leaves no modal state for later tests.
        alert->exitModalState (0);
        testsupport::deliverPending();
    }

    EXPECT_EQ (panel.sliderAttachments.size(), 35) << "the sound can still be played and edited";

    panel.setBounds (0, 0, 1200, 500);
    // Nothing is placed, so every control keeps empty bounds even after the panel has a size.
    for (auto* control : panel.allControls)
        EXPECT_TRUE (control->getBounds().isEmpty()) << control->controlName;
}
