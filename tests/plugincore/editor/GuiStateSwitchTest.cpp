/*
 * Runs a GuiStateSwitch over a freshly bound test panel and checks each change of state: the
 * panel's three mode flags, which overlays show, how mapped controls are marked and which state is
 * stored. The fixture records every state the switch applies through its onStateApplied hook, so a
 * test can see the intermediate states a change passes through. SetUp registers two display-page
 * overlays with the ExtendedCompMappingManager singleton. The destructor removes them after
 * TearDown has destroyed the switch and then the panel it refers to.
 */
#include "EditorFixture.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "plugincore/editor/GuiMessages.h"
#include "plugincore/editor/GuiStateSwitch.h"
#include "rui_components/ResizableImageOverlayComp.h"

using namespace editortest;
namespace states = KRBaseGuiStates;

namespace
{
/** What one GUI state leaves on the panel. */
struct Outcome
{
    // The panel's MIDI-mapping, macro-mapping and macro-header flags, in that order.
    bool midi, macro, header;
    bool knobOverlaysShown;   // the overlays of the knobs the processor accepts
    bool widgetOverlaysShown; // the display-page overlays
    std::string applied;      // the states applied, in order

    // The defaulted comparison covers every field, so one EXPECT_EQ checks the whole outcome. The
    // stream operator below prints both sides on a mismatch.
    bool operator== (const Outcome&) const = default;
};

std::ostream& operator<< (std::ostream& out, const Outcome& o)
{
    return out << "midi " << o.midi << " macro " << o.macro << " header " << o.header << " knobs "
               << o.knobOverlaysShown << " widgets " << o.widgetOverlaysShown << " applied " << o.applied;
}

struct GuiStateSwitching : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();

        // When no resources are staged, EditorFixture::SetUp skips the test without making a
        // processor, and nothing else may be built then.
        if (processor == nullptr)
            return;

        panel = makePanel();
        guiStates = std::make_unique<GuiStateSwitch> (*panel, *processor);
        // Each applied state is appended by name. The table below shows that a change between two
        // non-default states usually applies Default first, giving entries such as
        // "Default,MidiMapping".
        guiStates->onStateApplied = [this] (const juce::Identifier& s) { applied.add (s.toString()); };

        for (auto& widget : widgets)
        {
            // Both overlays are bound to the same parameter, and the outcome counts them as shown
            // only when both are visible.
            widget.paramName = "Amp1 Attack";
            ExtendedCompMappingManager::getInstance().addCompToTheList (&widget);
        }
    }

    void TearDown() override
    {
        // The switch goes before the panel because it was built on a reference to the panel.
        guiStates.reset();
        panel.reset();
    }

    ~GuiStateSwitching() override
    {
        // The widgets are members and are destroyed only after this body runs, so they leave the
        // registry while they still exist. deleteInstanceIfUnused then gets its chance to remove
        // the singleton.
        for (auto& widget : widgets)
            ExtendedCompMappingManager::getInstance().removeComp (&widget);
        ExtendedCompMappingManager::deleteInstanceIfUnused();
    }

    ResizableImageOverlayComp& overlayOf (const juce::String& id)
    {
        // Looks the slider up by parameter id and dereferences both the map entry and the cast
        // without checks. The id must therefore be bound, and its overlay must be a
        // ResizableImageOverlayComp.
        return *dynamic_cast<ResizableImageOverlayComp*> (panel->sliderMap.find (id)->second->mappingOverlay);
    }

    Outcome outcome()
    {
        // Starts true and stays true only if every knob overlay is visible. With an empty overlay
        // map, the knobs count as shown.
        bool knobsShown = true;
        for (const auto& [key, overlay] : panel->overlayMap)
            knobsShown = knobsShown && overlay->isVisible();

        return { panel->midiMappingMode, panel->macroMappingMode, panel->macroHeaderMode, knobsShown,
                 widgets[0].isVisible() && widgets[1].isVisible(), appliedText.toStdString() };
    }

    std::unique_ptr<TestPanel> panel;
    std::unique_ptr<GuiStateSwitch> guiStates;
    std::array<ExtendedUIOverlayComp, 2> widgets;
    juce::StringArray applied;
    // The applied list joined with commas, filled in before outcome() reads it.
    juce::String appliedText;
};
} // namespace

TEST_F (GuiStateSwitching, EveryStartingStateAndMessageLeavesTheModeFlagsOverlaysAndStoredState)
{
    struct Case
    {
        juce::Identifier start;
        const char* message;
        Outcome expected;
        const char* stored;
    };

    // MacroMapping to MacroMasterMapping applies only the new state and keeps the macro flag on.
    // An unknown lower-case state applies Default and then itself, leaves every flag off and every
    // overlay hidden, yet is stored as sent. Default to Default applies Default once.
    const Case cases[] {
        { states::Default, "Gui_State_MidiMapping", { true, false, false, true, true, "Default,MidiMapping" }, "MidiMapping" },
        { states::MacroMapping, "Gui_State_MidiMapping", { true, false, false, true, true, "Default,MidiMapping" }, "MidiMapping" },
        { states::MidiMapping, "GUI_STATE_MacroMapping", { false, true, false, true, true, "Default,MacroMapping" }, "MacroMapping" },
        { states::Default, "Gui_State_MacroHeader", { false, false, true, false, false, "Default,MacroHeader" }, "MacroHeader" },
        { states::MacroHeader, "Gui_State_MacroMapping", { false, true, false, true, true, "Default,MacroMapping" }, "MacroMapping" },
        { states::MacroMapping, "Gui_State_MacroHeader", { false, false, true, false, false, "Default,MacroHeader" }, "MacroHeader" },
        { states::MacroMapping, "Gui_State_MacroMasterMapping", { false, true, false, true, true, "MacroMasterMapping" }, "MacroMasterMapping" },
        { states::MacroMasterMapping, "Gui_State_MacroHeader", { false, false, true, false, false, "Default,MacroHeader" }, "MacroHeader" },
        { states::MidiMapping, "Gui_State_Default", { false, false, false, false, false, "Default" }, "Default" },
        { states::MidiMapping, "Gui_State_midimapping", { false, false, false, false, false, "Default,midimapping" }, "midimapping" },
        { states::Default, "Gui_State_Default", { false, false, false, false, false, "Default" }, "Default" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.start.toString() + " <- " + c.message);
        // Passing through Default gives each row the same start, whatever the previous row left.
        // The applied list is cleared afterwards so that only the message's own changes are
        // counted.
        guiStates->setGuiState (states::Default);
        guiStates->setGuiState (c.start);
        applied.clear();

        const auto state = KRGuiMessages::stateFromMessage (c.message);
        ASSERT_TRUE (state.has_value());
        guiStates->setGuiState (*state);

        appliedText = applied.joinIntoString (",");
        EXPECT_EQ (outcome(), c.expected);
        EXPECT_EQ (guiStates->getCurrentState().toString(), juce::String (c.stored));
    }
}

TEST_F (GuiStateSwitching, MappingModesMarkAssignedControlsAndStopClicksFromMovingThem)
{
    auto& cutoff = *panel->sliderMap.find ("Filter1 Frequency")->second;
    auto& level = *panel->sliderMap.find ("Amp1 Level")->second;
    cutoff.midiMapped = true;
    level.macroMapped = true;

    // As asserted here, a control assigned in the current mode gets mapping state 4 with its glow
    // effect, and the rest get state 1 with no effect. The display-page overlay is bound to an
    // unassigned parameter and shows 1.
    guiStates->setGuiState (states::MidiMapping);
    EXPECT_EQ (overlayOf ("Filter1 Frequency").mappingState, 4);
    EXPECT_EQ (overlayOf ("Filter1 Frequency").getComponentEffect(), overlayOf ("Filter1 Frequency").glowEffect.get());
    EXPECT_EQ (overlayOf ("Amp1 Level").mappingState, 1);
    EXPECT_EQ (overlayOf ("Amp1 Level").getComponentEffect(), nullptr);
    // With snapping off, a click on the knob in a mapping mode does not jump its value to the
    // pointer.
    EXPECT_FALSE (cutoff.getOwnedFader()->getSliderSnapsToMousePosition());
    EXPECT_EQ (widgets[0].mappingState, 1);

    bool self = false, children = false;
    widgets[0].getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self && children) << "a mapping mode lets display-page overlays take the click";

    guiStates->setGuiState (states::MacroMapping);
    // Switching modes swaps the marks: the macro-mapped level now shows 4 and the MIDI-mapped
    // cutoff shows 1.
    EXPECT_EQ (overlayOf ("Filter1 Frequency").mappingState, 1);
    EXPECT_EQ (overlayOf ("Amp1 Level").mappingState, 4);

    // Back to normal: overlays hidden, the MIDI marks kept for the next time.
    guiStates->setGuiState (states::Default);
    EXPECT_FALSE (overlayOf ("Amp1 Level").isVisible());
    EXPECT_EQ (overlayOf ("Filter1 Frequency").mappingState, 4);
    EXPECT_EQ (overlayOf ("Amp1 Level").mappingState, 1);
    EXPECT_TRUE (cutoff.getOwnedFader()->getSliderSnapsToMousePosition());
    // The display-page overlays drop to state 0 and stop taking clicks, unlike the knob overlays,
    // which keep their marks.
    EXPECT_EQ (widgets[0].mappingState, 0);
    widgets[0].getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
}

TEST_F (GuiStateSwitching, AControlTheProcessorRefusesForMacrosKeepsItsOverlayHiddenAndItsSliderAsItWas)
{
    // No knob of this product is refused; one bound to a section selector
    // (which the processor never lets a macro drive) stands in for one.
    auto& knob = *panel->sliderMap.find ("Master Volume")->second;
    // Only the slider's name changes, not its parameter id, so the refusal checked below follows
    // from the name alone.
    knob.setName ("1group_Selection");

    guiStates->setGuiState (states::MacroMapping);
    EXPECT_FALSE (overlayOf ("Master Volume").isVisible());
    // A refused control keeps its usual click behaviour: snapping stays on, unlike on the accepted
    // knobs in the previous test.
    EXPECT_TRUE (knob.getOwnedFader()->getSliderSnapsToMousePosition());
    EXPECT_TRUE (overlayOf ("Amp1 Level").isVisible());

    guiStates->setGuiState (states::MidiMapping);
    EXPECT_TRUE (overlayOf ("Master Volume").isVisible()) << "MIDI learn takes every parameter";
}

TEST_F (GuiStateSwitching, ThePanelTakesTheOverlayRegistryWithItOnceNoOverlayIsLeft)
{
    guiStates->setGuiState (states::MidiMapping);
    guiStates.reset();
    panel.reset();
    // Destroying the panel while the two widgets are still registered must leave the singleton
    // alive.
    EXPECT_NE (ExtendedCompMappingManager::getInstanceIfExists(), nullptr) << "two display-page overlays still live";

    for (auto& widget : widgets)
        ExtendedCompMappingManager::getInstance().removeComp (&widget);

    // With both widgets gone, making and destroying another panel is what is expected to remove
    // the now-unused singleton.
    auto next = makePanel();
    next.reset();
    EXPECT_EQ (ExtendedCompMappingManager::getInstanceIfExists(), nullptr);
}
