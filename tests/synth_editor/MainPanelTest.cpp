// The synth's main panel headless: its pages and their choice, the controls
// that follow their parameters, the keyboard, and presses in the mapping
// modes.

#include "PanelFixture.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "plugincore/editor/GuiStateSwitch.h"
#include "folders/PluginUtilis.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "rui_components/ResizableImageOverlayComp.h"
#include "synth_editor/LCDDisplayComp.h"

#include <set>

using namespace displaytest;

namespace
{
/** The section whose frame a control bound to `id` belongs in; empty for
    the noise source and the wheels, which have no page. */
juce::String sectionOf (const juce::String& id)
{
    // Returns the first prefix the id starts with, e.g. "Filter1 Mode" gives "Filter1" and "LFO2
    // Rate Free" gives "LFO2".
    for (const auto* section : { "Amp1", "Amp2", "Filter1", "Filter2", "LFO1", "LFO2", "Osc1", "Osc2", "Master" })
        if (id.startsWith (section))
            return section;

    // Vibrato, unison and glissando controls share one frame, e.g. "Glissando Time" gives
    // "Vibrato".
    for (const auto* prefix : { "Vibrato", "Unison", "Glissando" })
        if (id.startsWith (prefix))
            return "Vibrato";

    // Ids such as "Noise Level" or "PitchBend" give an empty string, the same value
    // sectionOfSelector returns for no selector, so a control outside every frame compares equal.
    return {};
}

juce::String sectionOfSelector (const ResizableImageComponent* selector)
{
    // The section is the text after the last underscore, e.g. "1group_Selection_Osc1" gives
    // "Osc1"; a null selector gives an empty string.
    return selector == nullptr ? juce::String() : selector->controlName.fromLastOccurrenceOf ("_", false, false);
}
} // namespace

TEST_F (PanelFixture, ShowsTenSectionSelectorsAndEightPagesTheLfosAndMasterWithVibratoSharingOne)
{
    std::vector<juce::String> order;
    for (auto* selector : panel->selectorButtons)
        order.push_back (sectionOfSelector (selector));

    // The expected order follows the section parameter's values 1 to 10, so selector index i
    // stands for section value i + 1.
    EXPECT_EQ (order, (std::vector<juce::String> { "Amp1", "Amp2", "Filter1", "Filter2", "LFO1", "LFO2", "Master",
                                                   "Osc1", "Osc2", "Vibrato" }));
    // Ten selectors lead to eight pages because LFO1 and LFO2 share a page, as do Master and
    // Vibrato; a shared page carries the name of its first section.
    EXPECT_EQ (panel->pageList.size(), 8);
    EXPECT_EQ (panel->pages.at ("LFO1"), panel->pages.at ("LFO2"));
    EXPECT_EQ (panel->pages.at ("Master"), panel->pages.at ("Vibrato"));
    EXPECT_EQ (panel->pages.at ("LFO1")->getName(), "LFO1");
    EXPECT_EQ (panel->pages.at ("Vibrato")->getName(), "Master");

    std::set<LCDDisplayComp*> distinct;
    // Collecting the pages reached from the selectors into a set shows that all eight pages can be
    // reached.
    for (auto& [selector, page] : panel->pageForSelector)
        distinct.insert (page);
    EXPECT_EQ (distinct.size(), 8u);

    // Every page covers the display picture.
    for (auto* page : panel->pageList)
    {
        const auto display = panel->lcdBackground->floatBounds;
        // The casts truncate each float, e.g. an x of 12.7 gives 12, so the page must match the
        // display picture truncated component by component.
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> ((int) display.getX(), (int) display.getY(),
                                                            (int) display.getWidth(), (int) display.getHeight()))
            << page->getName();
    }
}

TEST_F (PanelFixture, TheSectionParameterChoosesThePage)
{
    // Section value to expected page: 6 and 10 land on the shared pages, 11 has no selector and
    // ends on Master, and 0 falls to the first section.
    const std::pair<float, const char*> table[] = {
        { 1.0f, "Amp1" },
        { 2.0f, "Amp2" },
        { 3.0f, "Filter1" },
        { 4.0f, "Filter2" },
        { 5.0f, "LFO1" },
        { 6.0f, "LFO1" },
        { 7.0f, "Master" },
        { 8.0f, "Osc1" },
        { 9.0f, "Osc2" },
        { 10.0f, "Master" },
        { 11.0f, "Master" }, // the noise source has no page of its own
        { 0.0f, "Amp1" },
    };

    for (const auto& [section, page] : table)
    {
        SCOPED_TRACE (section);
        setParameter ("1group_Selection", section);
        ASSERT_NE (visiblePage(), nullptr);
        EXPECT_EQ (visiblePage()->getName(), page);
    }

    // selectorIndexFor turns a section value into a zero-based selector index clamped to the
    // selector count: -3 gives 0, 5.9 gives 4 and 1e20 gives 9, and with no selectors it returns
    // -1.
    EXPECT_EQ (VelmoraMainComponent::selectorIndexFor (-3.0f, 10), 0);
    EXPECT_EQ (VelmoraMainComponent::selectorIndexFor (5.9f, 10), 4);
    EXPECT_EQ (VelmoraMainComponent::selectorIndexFor (1.0e20f, 10), 9);
    EXPECT_EQ (VelmoraMainComponent::selectorIndexFor (3.0f, 0), -1);
}

TEST_F (PanelFixture, APressInsideASectionsFrameShowsItsPageAndSetsTheSection)
{
    struct Case
    {
        const char* control;
        float section;
        const char* page;
    };
    // Each case names a control, the section value a press on it must set, and the page that must
    // then show.
    const Case table[] = {
        { "Osc2 Detune", 9.0f, "Osc2" },
        { "Filter1 Mode", 3.0f, "Filter1" },
        { "LFO2 Enabled", 6.0f, "LFO1" },
        { "Master Volume", 7.0f, "Master" },
        { "Glissando Time", 10.0f, "Master" },
        { "Amp1 Level", 1.0f, "Amp1" },
        { "Filter2 Follow", 4.0f, "Filter2" },
        { "Osc1 Waveform", 8.0f, "Osc1" },
        { "Amp2 Pan", 2.0f, "Amp2" },
        { "LFO1 Rate Free", 5.0f, "LFO1" },
    };

    for (const auto& c : table)
    {
        SCOPED_TRACE (c.control);
        // The section is first set to something else (7, or 1 when the case expects 7), so the
        // checks can only pass if the press itself changed it.
        setParameter ("1group_Selection", c.section == 7.0f ? 1.0f : 7.0f);
        press (control (c.control));
        EXPECT_EQ (value ("1group_Selection"), c.section);
        ASSERT_NE (visiblePage(), nullptr);
        EXPECT_EQ (visiblePage()->getName(), c.page);
    }

    // A frame's own lamp, and the empty plate around the controls.
    setParameter ("1group_Selection", 1.0f);
    // A press on a selector's own lamp also sets its section, here Osc1's value 8.
    press (*controlNamed ("1group_Selection_Osc1"));
    EXPECT_EQ (value ("1group_Selection"), 8.0f);
    EXPECT_EQ (visiblePage()->getName(), "Osc1");

    // Outside every frame: the noise source, the wheels, the keyboard.
    for (const auto* outside : { "Noise Level", "Noise Enabled", "PitchBend", "Mod-Wheel" })
    {
        SCOPED_TRACE (outside);
        // Controls outside every frame leave the section and page as the lamp press left them.
        press (control (outside));
        EXPECT_EQ (value ("1group_Selection"), 8.0f);
        EXPECT_EQ (visiblePage()->getName(), "Osc1");
    }
}

// The frames are the selectors' pictures: each holds its own section's
// controls and no other's, at the panel's scale.
TEST_F (PanelFixture, EveryControlLiesInTheFrameOfItsOwnSectionAndNoOther)
{
    for (const auto& [id, c] : panel->sliderMap)
    {
        // Skips entries with an empty id and the section parameter itself, which drives the
        // selectors rather than a control inside a frame.
        if (id.isEmpty() || id == "1group_Selection")
            continue;

        SCOPED_TRACE (c->controlName);
        ASSERT_FALSE (c->getBounds().isEmpty());
        // selectorHolding gives the selector whose bounds hold the control, or null; since the
        // expected section comes from the id, controls with no section must lie in no frame.
        EXPECT_EQ (sectionOfSelector (VelmoraMainComponent::selectorHolding (c->getBounds(), panel->selectorButtons)),
                   sectionOf (id));

        // Counts the frames that fully contain the control; more than one would leave its section
        // ambiguous.
        int frames = 0;
        for (auto* selector : panel->selectorButtons)
            frames += selector->getBounds().contains (c->getBounds()) ? 1 : 0;
        EXPECT_LE (frames, 1);
    }
}

TEST_F (PanelFixture, TheFilterModeButtonsShowTheSlopeOfTheSelectedMode)
{
    // Odd modes are the first slope of a kind, even modes the second.
    for (int mode = 1; mode <= 10; ++mode)
    {
        SCOPED_TRACE (mode);
        setParameter ("Filter1 Mode", (float) mode);
        // Filter2 gets the next mode, wrapping 10 to 1, so the two filters always differ in parity
        // and each mode covers both cases at once.
        setParameter ("Filter2 Mode", (float) (mode % 10 + 1));

        for (size_t i = 0; i < 8; ++i)
        {
            const auto secondSlope = i % 2 == 1;
            // Odd indices are second-slope buttons and show exactly when the mode is even, e.g.
            // mode 4 shows indices 1, 3, 5 and 7 of Filter1's eight.
            EXPECT_EQ (panel->filter1ModeButtons[i]->isVisible(), secondSlope == (mode % 2 == 0)) << i;
            EXPECT_EQ (panel->filter2ModeButtons[i]->isVisible(), secondSlope == ((mode % 10 + 1) % 2 == 0)) << i;
        }
    }

    // These names pin the button order that the parity rule above relies on.
    EXPECT_EQ (panel->filter1ModeButtons[3]->controlName, "Filter1 Mode_BP_type2");
    EXPECT_EQ (panel->filter2ModeButtons[6]->controlName, "Filter2 Mode_Formant");
}

TEST_F (PanelFixture, EachLfoShowsTheRateKnobOfItsSyncMode)
{
    auto& free = control ("LFO2 Rate Free");
    auto& synced = control ("LFO2 Rate Sync");
    ASSERT_EQ (value ("LFO2 Sync"), 0.0f);
    EXPECT_TRUE (free.isVisible());
    EXPECT_FALSE (synced.isVisible());

    // The player switches to note values...
    auto& note = dynamic_cast<ResizableImageButtonComp&> (*controlNamed ("LFO2 Sync_Note"));
    // Toggling with sendNotification runs the button's listeners as a click would; pending
    // messages are delivered before the parameter is read.
    note.innerButton.setToggleState (true, juce::sendNotification);
    deliverPending();
    EXPECT_EQ (value ("LFO2 Sync"), 1.0f);
    EXPECT_FALSE (free.isVisible());
    EXPECT_TRUE (synced.isVisible());
    // The synced knob already holds the free knob's bounds while hidden, so switching modes only
    // changes which one is visible.
    EXPECT_FALSE (synced.getBounds().isEmpty()) << "placed while hidden";
    EXPECT_EQ (synced.getBounds(), free.getBounds());
    EXPECT_TRUE (control ("LFO1 Rate Free").isVisible()) << "the other LFO keeps its knob";

    // ...and a preset (any write of the parameter) switches back.
    ASSERT_TRUE (pumpUntil ([this] { return (float) processor.valueTreeState->getParameterAsValue ("LFO2 Sync").getValue() == 1.0f; }));
    setParameter ("LFO2 Sync", 0.0f);
    EXPECT_TRUE (free.isVisible());
    EXPECT_FALSE (synced.isVisible());
}

TEST_F (PanelFixture, TheKeyboardLiesOnItsBackPanelWithKeysAThirtySixthOfItsWidth)
{
    const auto check = [this] {
        const auto back = panel->keyboardBackPanel->floatBounds;
        EXPECT_EQ (panel->keyboard.getBounds(), back.getSmallestIntegerContainer());
        // Keys are a thirty-sixth of the back panel's width when that exceeds 10, else 30, e.g. a
        // 720-wide panel gives 20 and a 360-wide panel gives 30.
        const auto perKey = back.getWidth() / 36.0f;
        EXPECT_FLOAT_EQ (panel->keyboard.getKeyWidth(), perKey > 10.0f ? perKey : 30.0f);
        return back.getWidth();
    };

    // At the fixture's size the back panel is wider than 360, so the key width follows it.
    EXPECT_GT (check(), 360.0f);

    // So small that a key would be 10 pixels or less: the keys stay 30 wide.
    panel->setSize (440, 300);
    // At 440 by 300 the back panel is at most 360 wide, which would make keys 10 or less, so they
    // fall back to 30.
    EXPECT_LE (check(), 360.0f);
    EXPECT_FLOAT_EQ (panel->keyboard.getKeyWidth(), 30.0f);

    // The keyboard spans notes 36 to 96.
    EXPECT_EQ (panel->keyboard.getRangeStart(), 36);
    EXPECT_EQ (panel->keyboard.getRangeEnd(), 96);
}

TEST_F (PanelFixture, TypingOnTheComputerKeyboardPlaysNothing)
{
    for (const auto* letters : { "awsedftgyhujkolp", "zsxdcvgbhnjm" })
        for (auto c : juce::String (letters))
        {
            // Each letter goes to the panel as a key press followed by a key-state change, the two
            // calls a component sees when a key goes down.
            const juce::KeyPress key (c);
            panel->keyPressed (key, panel.get());
            panel->keyStateChanged (true, panel.get());
        }

    deliverPending();
    // After pending messages are delivered, none of the 128 notes may be on for channel 1.
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (processor.keyboardState.isNoteOn (1, note)) << note;
}

TEST_F (PanelFixture, APanelTooSmallToShowTheDesignKeepsItsLayout)
{
    // The layout at the fixture's size, for comparison after the resizes.
    const auto knob = control ("Filter1 Frequency").getBounds();
    const auto keys = panel->keyboard.getBounds();

    // Each size is too small in one dimension only, 111 wide or 124 high, and either one must
    // leave the knob and the keyboard where they were.
    for (const auto& tooSmall : { juce::Rectangle<int> (0, 0, 111, 900), juce::Rectangle<int> (0, 0, 1600, 124) })
    {
        panel->setBounds (tooSmall);
        EXPECT_EQ (control ("Filter1 Frequency").getBounds(), knob);
        EXPECT_EQ (panel->keyboard.getBounds(), keys);
    }

    panel->setBounds (0, 0, 112, 125);
    // At 112 by 125 the layout is redone, so the knob moves.
    EXPECT_NE (control ("Filter1 Frequency").getBounds(), knob);
}

TEST_F (PanelFixture, MarksControlsWhoseParameterALearnedControllerOrAMacroDrives)
{
    auto& midi = processor.midiMap;
    // Each assignment is channel, controller and parameter id; the -1, -1 entry is a learn still
    // waiting for a controller and must not mark its control.
    midi.midiAssignments = { { 1, 74, "Filter1 Frequency" }, { -1, -1, "Filter1 Resonance" }, { 2, 7, "Master Volume" } };
    midi.rewriteTrees();
    auto& macros = processor.macroMap;
    macros.setMacroGroup ("Amp1 Level", "Amp1 Level", true, macros.macroGroups[2]);

    const std::tuple<const char*, bool, bool> table[] = {
        { "Filter1 Frequency", true, false },
        { "Filter1 Resonance", false, false }, // learning, no controller yet
        { "Master Volume", true, false },
        { "Amp1 Level", false, true },
        { "Amp2 Level", false, false },
    };

    for (const auto& [id, midiMapped, macroMapped] : table)
    {
        SCOPED_TRACE (id);
        auto& c = control (id);
        // Both marks are cleared first, so only initMaps can set them.
        c.midiMapped = c.macroMapped = false;
        panel->initMaps (&c);
        EXPECT_EQ (c.midiMapped, midiMapped);
        EXPECT_EQ (c.macroMapped, macroMapped);
    }
}

TEST_F (PanelFixture, InMidiLearnAPressMakesTheControlsParameterTheLearnTarget)
{
    GuiStateSwitch states (*panel, processor);
    // Switching to the MIDI mapping state must set the panel's midiMappingMode.
    states.setGuiState (KRBaseGuiStates::MidiMapping);
    ASSERT_TRUE (panel->midiMappingMode);

    // One press both makes Osc2 Detune the learn target and selects its section, 9.
    press (control ("Osc2 Detune"));
    EXPECT_EQ (processor.midiMap.learnTargetId, "Osc2 Detune");
    EXPECT_EQ (value ("1group_Selection"), 9.0f) << "the page follows the press in every mode";

    // A display widget is picked through its overlay.
    auto* overlay = ExtendedCompMappingManager::getInstance().overlayList.getFirst();
    ASSERT_NE (overlay, nullptr);
    // A synchronous change message from the first registered overlay makes its parameter the learn
    // target and adds the overlay to mappedList.
    overlay->sendSynchronousChangeMessage();
    EXPECT_EQ (processor.midiMap.learnTargetId, overlay->paramName);
    EXPECT_TRUE (ExtendedCompMappingManager::getInstance().mappedList.contains (overlay));

    states.setGuiState (KRBaseGuiStates::Default);
    press (control ("Osc1 Detune"));
    // Outside the mapping state the press leaves the overlay's parameter as the learn target.
    EXPECT_EQ (processor.midiMap.learnTargetId, overlay->paramName) << "no learning outside the mode";
}

TEST_F (PanelFixture, InMacroMappingAPressMovesTheControlToTheSelectedMacro)
{
    auto& macros = processor.macroMap;
    // The knob starts in the first macro group, so the press must move it.
    macros.setMacroGroup ("Filter1 Frequency", "Filter1 Frequency", true, macros.macroGroups[0]);

    GuiStateSwitch states (*panel, processor);
    states.setGuiState (KRBaseGuiStates::MacroMapping);
    // Only the second flag is set, so the press moves the knob from macro 0 to macro 1 and its
    // overlay's mappingState becomes 4.
    panel->macroMapFlags = { false, true, false, false };

    auto& knob = control ("Filter1 Frequency");
    press (knob);
    EXPECT_FALSE (macros.isAlreadyExistInTable ("Filter1 Frequency", 0));
    EXPECT_TRUE (macros.isAlreadyExistInTable ("Filter1 Frequency", 1));
    EXPECT_TRUE (knob.macroMapped);
    EXPECT_EQ (dynamic_cast<ResizableImageOverlayComp&> (*knob.mappingOverlay).mappingState, 4);

    // A section selector drives no macro: nothing changes, nothing is marked.
    const auto before = macros.getTotalMacroSize();
    auto& selector = *controlNamed ("1group_Selection_Amp2");
    press (selector);
    // The selector press leaves the total number of macro entries unchanged.
    EXPECT_EQ (macros.getTotalMacroSize(), before);
    EXPECT_FALSE (selector.macroMapped);

    // With no macro selected a press assigns nothing.
    panel->macroMapFlags = {};
    press (control ("Amp1 Level"));
    EXPECT_EQ (macros.getTotalMacroSize(), before);
}

TEST (MainPanel, WithoutItsResourcesFolderWarnsOnceAndStillBuilds)
{
    ResourcesFixture resources (false);
    // Deleting the fixture's root leaves the resources folder missing, which the assertion checks
    // through the resolved directory's name.
    resources.root().deleteRecursively();
    ASSERT_NE (PluginUtilis::Singleton::getInstance().getResourcesDirectory().getFileName(), "Resources");

    auto processor = createAnalogPluginProcessor();
    processor->pendingDefaultPresetName = {};
    auto& modal = *juce::ModalComponentManager::getInstance();
    // Counts the modal components already open, so the warning shows as exactly one more.
    const auto before = modal.getNumModalComponents();

    {
        VelmoraMainComponent panel (*processor);

        // Without a display the warning cannot be shown, so the rest of the test is skipped.
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            GTEST_SKIP() << "no display to show the warning on";

        ASSERT_TRUE (pumpUntil ([&] { return modal.getNumModalComponents() >= before + 1; }));
        // Delivering pending messages after the first warning lets a second queued warning show up
        // in the count.
        deliverPending();
        ASSERT_EQ (modal.getNumModalComponents(), before + 1) << "warned once";
        auto* alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (0));
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Halvorn: ALERT!");
        EXPECT_EQ (alert->getNumButtons(), 1);

        // It names the folder it looked in and the command that fills it.
        const auto said = alert->getDescription();
        // The folder's path must stand on a line of its own in the message.
        EXPECT_TRUE (said.contains ("\n" + resources.root().getFullPathName() + "\n")) << said;
        EXPECT_TRUE (said.contains ("./tools/run-velmora")) << said;
        EXPECT_FALSE (said.containsIgnoreCase ("plugin") || said.contains ("Documents")) << said;

        // Sizing the panel runs its layout, and the page list is filled even without resources.
        panel.setBounds (PanelFixture::panelSize);
        EXPECT_EQ (panel.pageList.size(), 8) << "the panel is built all the same";
    }

    // Closes the warning so it does not stay modal after the test.
    if (auto* alert = modal.getModalComponent (0))
        alert->exitModalState (0);
    deliverPending();
}
