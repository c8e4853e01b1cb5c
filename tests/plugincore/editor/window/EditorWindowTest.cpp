// The main panel and the on-screen keys in a real window on the X display,
// driven by the real pointer: hovering, pressing, dragging and scrolling as a
// user does. Runs under Xvfb (ctest is run inside xvfb-run); skips without a
// display.

#include "../EditorFixture.h"

// Before the X headers (RealPointer's), whose KeyPress macro would rename the
// keyboard's key handlers.
#include "rui_components/KRMidiKeyboardComp.h"

#include "FrameworkPaints.h"
#include "RealPointer.h"
#include "ScreenPixels.h"

#include "standalone_plugin/QueuedXEventsPoll.h"
#include "support/ActiveWindow.h"
#include "plugincore/editor/KRTooltipWindowLookAndFeel.h"
#include "plugincore/editor/TooltipValueText.h"
#include "plugincore/processor/BaseParameters.h"
#include "rui_components/KeysRule.h"
#include "rui_components/ResizableImageButtonComp.h"

using namespace editortest;

namespace
{
/** A window that can tell when everything it was asked to repaint has been
    painted: it paints all the areas waiting at once, so once a pixel marked
    after them (its bottom-right one, which its contents leave free) is
    painted, so are they. */
struct MarkedWindow : juce::Component
{
    /** Runs the message loop until every repaint asked for so far has been
        painted. */
    bool paintEverythingPending()
    {
        const auto before = marker.paints;
        marker.repaint();
        return pumpUntil ([this, before] { return marker.paints > before; }, 30000);
    }

    /** Runs the message loop until everything is painted and no paint waits
        for the X server's completion event: from then on nothing arrives on
        the framework's X connection until the pointer moves. */
    bool comeToRest()
    {
        auto* window = getPeer()->getNativeHandle();
        return paintEverythingPending() && pumpUntil ([window] { return paintsAwaitingCompletion (window) == 0; }, 30000);
    }

protected:
    /** Call from resized(), after the contents are placed. */
    void placeMarker()
    {
        addAndMakeVisible (marker);
        marker.setBounds (getLocalBounds().removeFromBottom (1).removeFromRight (1));
        marker.toFront (false);
    }

private:
    /** One transparent pixel that counts its paints. */
    struct PaintMarker : juce::Component
    {
        PaintMarker() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    };

    PaintMarker marker;
};

/** The panel with the status bar below it, as the editor shows them. */
struct PanelWindow : MarkedWindow
{
    explicit PanelWindow (TestPanel& p) : panel (p)
    {
        addAndMakeVisible (panel);
        addAndMakeVisible (panel.statusBar);
    }

    void resized() override
    {
        panel.setBounds (getLocalBounds().withTrimmedBottom (statusHeight));
        panel.statusBar.setBounds (getLocalBounds().removeFromBottom (statusHeight));
        placeMarker();
    }

    /** Keys reach the focused component and its parents: here, the window. */
    bool keyStateChanged (bool isKeyDown) override
    {
        keysDown += isKeyDown ? 1 : 0;
        return false;
    }

    static constexpr int statusHeight = 35;
    TestPanel& panel;
    int keysDown = 0;
};

/** The on-screen keys, as the panel shows them, on a keyboard state. */
struct KeysWindow : MarkedWindow
{
    explicit KeysWindow (juce::MidiKeyboardState& state) : keyboard (state, juce::KeyboardComponentBase::horizontalKeyboard)
    {
        keyboard.setAvailableRange (36, 96);
        addAndMakeVisible (keyboard);
    }

    void resized() override
    {
        keyboard.setBounds (getLocalBounds().withTrimmedBottom (1));
        placeMarker();
    }

    juce::Point<int> centreOfKey (int note) const
    {
        return keyboard.localPointToGlobal (keyboard.getRectangleForKey (note).getCentre()).roundToInt();
    }

    KRMidiKeyboardComp keyboard;
};

void saveSnapshot (juce::Component& component, const juce::String& name)
{
    const auto folder = juce::File (VELMORA_TEST_ARTEFACTS_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (component.createComponentSnapshot (component.getLocalBounds()), out);
    std::cout << "[          ] screenshot " << file.getFullPathName() << "\n";
}

struct EditorWindow : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();

        if (processor == nullptr)
            return;

        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty() || ! pointer.isUsable())
            GTEST_SKIP() << "no X display with XTEST";

        panel = makePanel();
        window = std::make_unique<PanelWindow> (*panel);

        // The design size, or smaller to fit the screen.
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        const auto design = panel->getDesignArea();
        const auto scale = juce::jmin (1.0f, (float) screen.getWidth() / design.getWidth(),
                                       (float) (screen.getHeight() - PanelWindow::statusHeight) / design.getHeight());
        window->setBounds (0, 0, juce::roundToInt (design.getWidth() * scale),
                           juce::roundToInt (design.getHeight() * scale) + PanelWindow::statusHeight);
        KeysRule::keepOver (*window);
        window->addToDesktop (0);
        window->setVisible (true);

        // Without a window manager nobody makes the window the active one, and
        // the framework shows hover tips only for the application in front.
        window->setWantsKeyboardFocus (true);
        pointer.watch (*window);
        ASSERT_TRUE (testsupport::activateWindow (*window)) << "the window never became the active one";

        // Every control loaded and laid out, and painted.
        ASSERT_TRUE (pumpUntil ([this] { return ! panel->isStillLoading(); }, 60000));
        ASSERT_TRUE (window->paintEverythingPending());
    }

    void TearDown() override
    {
        if (window != nullptr)
            window->removeFromDesktop();

        window.reset();
        panel.reset();
    }

    ResizableImageComponent& control (const juce::String& id) { return *panel->sliderMap.find (id)->second; }
    juce::Slider& sliderOf (const juce::String& id) { return *control (id).getOwnedFader(); }
    juce::Point<int> centreOf (const juce::String& id) { return control (id).getScreenBounds().getCentre(); }

    /** The value text the tooltip should show for `id` now. */
    juce::String expectedTip (const juce::String& id)
    {
        const auto& data = panel->toolTipData;
        return TooltipValueText::textFor (*data.parameterToolTips.at (id), data.toolTipTable.at (id),
                                          parameter (id).getValue());
    }

    juce::String helperText() { return panel->statusBar.helperLabel.getText(); }

    /** The text the value tip draws now: empty while it is hidden. */
    juce::String drawnTip() { return panel->tooltipWindow.isVisible() ? drawnTips.lastText : juce::String(); }

    /** Watches what the value tip draws, in the tip's own look. */
    struct RecordingTipLook : KRPluginCore::KRTooltipWindowLookAndFeel
    {
        void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override
        {
            lastText = text;
            KRTooltipWindowLookAndFeel::drawTooltip (g, text, width, height);
        }

        juce::String lastText;
    };

    RecordingTipLook drawnTips;
    RealPointer pointer;
    std::unique_ptr<TestPanel> panel;
    std::unique_ptr<PanelWindow> window;
};

/** The on-screen keys alone in a window, on the processor's keyboard state,
    with the program's hand-over of the X events read early. */
struct OnScreenKeysWindow : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();

        if (processor == nullptr)
            return;

        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty() || ! pointer.isUsable())
            GTEST_SKIP() << "no X display with XTEST";

        processor->prepareToPlay (48000.0, blockSize);

        window = std::make_unique<KeysWindow> (processor->keyboardState);
        window->setBounds (0, 0, 900, 121);
        window->addToDesktop (0);
        window->setVisible (true);
        pointer.watch (*window);
        // A window asked for the keys and left to get them whenever the
        // server gets round to it would take them, and the events that come
        // with them, in the middle of a test that counts on a quiet
        // connection.
        ASSERT_TRUE (testsupport::activateWindow (*window)) << "the window never became the active one";
    }

    void TearDown() override
    {
        window.reset();

        if (processor != nullptr)
            processor->releaseResources();
    }

    /** One audio block, as the audio thread runs it. */
    void playBlock()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    static constexpr int blockSize = 512;
    QueuedXEventsPoll queuedXEvents; // as the program runs it
    RealPointer pointer;
    std::unique_ptr<KeysWindow> window;
};

/** One note played from a MIDI source at a moment of a run. */
struct TimedNote
{
    double atMs;
    int note;
    bool on;
};

/** A run played fast from a MIDI source, as in a table row. */
struct FastRun
{
    const char* what;
    std::vector<TimedNote> notes;
};

/** Each note `msPerNote` after the one before, held `heldMs` (longer than
    `msPerNote`: legato, released just after the next note starts). */
FastRun fastRun (const char* what, const std::vector<int>& notes, double msPerNote, double heldMs)
{
    FastRun run { what, {} };

    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto start = (double) i * msPerNote;
        run.notes.push_back ({ start, notes[i], true });
        run.notes.push_back ({ start + heldMs, notes[i], false });
    }

    std::stable_sort (run.notes.begin(), run.notes.end(), [] (const auto& a, const auto& b) { return a.atMs < b.atMs; });
    return run;
}

/** Keys 36 to 95 up, then down again. */
std::vector<int> upAndDown()
{
    std::vector<int> notes;

    for (int note = 36; note <= 95; ++note)
        notes.push_back (note);

    for (int note = 94; note >= 36; --note)
        notes.push_back (note);

    return notes;
}

/** The panel's on-screen keys, set up and placed over the skin's key controls
    as the synth panel does, on the processor's keyboard state; notes reach
    them as from a MIDI source: through audio blocks and the processor's
    message-thread poll. */
struct PanelKeysWindow : EditorWindow
{
    void SetUp() override
    {
        EditorWindow::SetUp();

        if (panel == nullptr || HasFatalFailure())
            return;

        processor->prepareToPlay (48000.0, blockSize);
        keyboard = std::make_unique<KRMidiKeyboardComp> (processor->keyboardState, juce::KeyboardComponentBase::horizontalKeyboard);

        using Keys = juce::MidiKeyboardComponent;

        for (const auto colour : { Keys::whiteNoteColourId, Keys::blackNoteColourId, Keys::keySeparatorLineColourId,
                                   Keys::mouseOverKeyOverlayColourId, Keys::keyDownOverlayColourId, Keys::textLabelColourId,
                                   Keys::shadowColourId })
            keyboard->setColour (colour, juce::Colours::transparentWhite);

        keyboard->setAvailableRange (36, 96);
        keyboard->setScrollButtonsVisible (false);
        keyboard->clearKeyMappings();
        keyboard->sourceArea = panel->getDesignArea();
        keyboard->setParser (processor->guiXmlParser, *processor->guiFactory);

        juce::Rectangle<float> keys;

        for (const auto& [index, control] : keyboard->keyControls)
            if (control != nullptr)
                keys = keys.isEmpty() ? control->floatBounds : keys.getUnion (control->floatBounds);

        ASSERT_FALSE (keys.isEmpty()) << "the skin placed no keys";
        keyboard->setKeyWidth (keys.getWidth() / 36.0f);
        keyboard->targetArea = panel->getLocalBounds().toFloat();
        keyboard->setBounds (keys.getSmallestIntegerContainer());
        panel->addAndMakeVisible (*keyboard);

        // The pointer away from the keys: hovering repaints them.
        pointer.moveTo (window->getScreenPosition() + juce::Point<int> (2, 2));
        ASSERT_TRUE (window->comeToRest());
        idle = keysOnScreen();
        ASSERT_TRUE (idle.isValid()) << "the keys are not on the screen";
    }

    void TearDown() override
    {
        keyboard.reset();

        if (processor != nullptr)
            processor->releaseResources();

        EditorWindow::TearDown();
    }

    /** One audio block with `notes` at its start, as the audio thread runs it. */
    void playBlock (const std::vector<TimedNote>& notes)
    {
        juce::MidiBuffer midi;

        for (const auto& n : notes)
            midi.addEvent (n.on ? juce::MidiMessage::noteOn (1, n.note, 0.8f) : juce::MidiMessage::noteOff (1, n.note), 0);

        juce::AudioBuffer<float> buffer (2, blockSize);
        processor->processBlock (buffer, midi);
    }

    /** Plays `run` in real time: the notes due at each moment go into one
        audio block, and the message loop runs (paints, timers, the poll)
        until the next note is due. Returns how many times the run lit a key. */
    int play (const FastRun& run)
    {
        struct LitKeys : juce::MidiKeyboardState::Listener
        {
            void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { ++count; }
            void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
            int count = 0;
        } lit;

        processor->keyboardState.addListener (&lit);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto next = run.notes.begin();

        while (next != run.notes.end())
        {
            while (juce::Time::getMillisecondCounterHiRes() < start + next->atMs)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            std::vector<TimedNote> due;

            for (; next != run.notes.end() && start + next->atMs <= juce::Time::getMillisecondCounterHiRes(); ++next)
                due.push_back (*next);

            playBlock (due);
        }

        processor->keyboardState.removeListener (&lit);
        return lit.count;
    }

    /** Runs the message loop for `ms` (timers, the poll and frames included),
        then until everything asked for is painted. */
    bool settle (double ms)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + ms;

        while (juce::Time::getMillisecondCounterHiRes() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        return window->comeToRest();
    }

    /** The keys as the screen shows them now. */
    juce::Image keysOnScreen() { return screenPixels (keyboard->getScreenBounds()); }

    /** The notes whose key rectangle holds a pixel that differs between the
        two pictures of the keys, as text. A key's pressed picture differs
        from its released one by far more than the level or two that a
        repaint's edge may change a resampled picture by. */
    juce::String keysThatDiffer (const juce::Image& a, const juce::Image& b) const
    {
        juce::StringArray notes;

        for (int note = keyboard->getRangeStart(); note <= keyboard->getRangeEnd(); ++note)
        {
            const auto area = keyboard->getRectangleForKey (note).getSmallestIntegerContainer().getIntersection (a.getBounds());
            auto differs = false;

            for (int y = area.getY(); y < area.getBottom() && ! differs; ++y)
                for (int x = area.getX(); x < area.getRight() && ! differs; ++x)
                    differs = differ (a.getPixelAt (x, y), b.getPixelAt (x, y));

            if (differs)
                notes.add (juce::String (note));
        }

        return notes.joinIntoString (" ");
    }

    static bool differ (juce::Colour a, juce::Colour b)
    {
        constexpr int levels = 16;
        return std::abs (a.getRed() - b.getRed()) > levels || std::abs (a.getGreen() - b.getGreen()) > levels
            || std::abs (a.getBlue() - b.getBlue()) > levels;
    }

    static constexpr int blockSize = 64;
    std::unique_ptr<KRMidiKeyboardComp> keyboard;
    juce::Image idle;
};
} // namespace

TEST_F (EditorWindow, HoveringAKnobShowsItsDescriptionAndItsValueInTheParametersUnits)
{
    pointer.moveTo (centreOf ("Master Volume"));

    EXPECT_EQ (helperText(), "Overall output volume");
    EXPECT_TRUE (pumpUntil ([this] { return panel->tooltipWindow.isVisible(); }, 30000));
    EXPECT_EQ (sliderOf ("Master Volume").getTooltip(), "0.0 db");
    EXPECT_EQ (sliderOf ("Master Volume").getTooltip(), expectedTip ("Master Volume"));

    saveSnapshot (*window, "main-panel-hover-tooltip.png");

    // A switch shows its description but no value; the follow switch shows both.
    pointer.moveTo (centreOf ("Osc1 Enabled"));
    EXPECT_TRUE (helperText().startsWith ("Switches VCO1 On or Off"));
    EXPECT_TRUE (dynamic_cast<ResizableImageButtonComp&> (control ("Osc1 Enabled")).innerButton.getTooltip().isEmpty());

    pointer.moveTo (centreOf ("Filter2 Follow"));
    EXPECT_EQ (dynamic_cast<ResizableImageButtonComp&> (control ("Filter2 Follow")).innerButton.getTooltip(),
               expectedTip ("Filter2 Follow"));

    // Leaving the controls clears the helper line and hides the tip.
    pointer.moveTo (panel->localPointToGlobal (juce::Point<int> (panel->getWidth() / 2, 4)));
    EXPECT_EQ (helperText(), "");
    EXPECT_FALSE (panel->tooltipWindow.isVisible());
}

TEST_F (EditorWindow, DraggingAKnobMovesItsParameterShowsTheValueAtOnceAndRepaintsOnlyThatKnob)
{
    const auto start = centreOf ("Filter1 Resonance");
    const auto before = valueOf ("Filter1 Resonance");

    pointer.moveTo (start);
    pointer.press();
    EXPECT_TRUE (panel->tooltipWindow.isVisible()) << "a press shows the value at once";

    pointer.moveTo (start.translated (0, -10));
    ASSERT_TRUE (window->paintEverythingPending());
    panel->paintedAreas.clear();
    pointer.moveTo (start.translated (0, -30));
    ASSERT_TRUE (window->paintEverythingPending());
    const auto tipArea = panel->tooltipWindow.getBounds();
    pointer.release();

    EXPECT_GT (valueOf ("Filter1 Resonance"), before);
    EXPECT_EQ (sliderOf ("Filter1 Resonance").getTooltip(), expectedTip ("Filter1 Resonance"));

    // Everything the step repainted lies on the knob or on the tip box.
    const auto knobArea = control ("Filter1 Resonance").getBounds().expanded (2);
    ASSERT_FALSE (panel->paintedAreas.empty());

    int paintedPixels = 0;

    for (const auto& area : panel->paintedAreas)
    {
        paintedPixels += area.getWidth() * area.getHeight();
        EXPECT_TRUE (knobArea.getUnion (tipArea.expanded (2)).contains (area)) << area.toString();
        EXPECT_LT (area.getWidth() * area.getHeight(), panel->getWidth() * panel->getHeight() / 10) << area.toString();
    }

    std::cout << "[          ] one drag step repainted " << panel->paintedAreas.size() << " areas, "
              << paintedPixels << " pixels of the panel's " << panel->getWidth() * panel->getHeight() << "\n";
}

// A macro holds the cutoff: the processor puts it back at the macro's point
// after every change, so a drag of its knob changes nothing, and the value tip
// says so instead of the value the drag asked for.
TEST_F (EditorWindow, AKnobAMacroHoldsShowsTheMacrosValueInItsTipWhileDragged)
{
    auto& macros = processor->macroMap;
    macros.setMacroGroup ("Filter1 Frequency", "Filter1 Frequency", true, macros.macroGroups[0]);
    parameter (KRBaseParameters::macro1ID).setValueNotifyingHost (0.4f);
    ASSERT_TRUE (pumpUntil ([this] { return valueOf ("Filter1 Frequency") < 20000.0f; }, 30000)) << "the macro took the cutoff";
    const auto held = valueOf ("Filter1 Frequency");
    const auto heldTip = expectedTip ("Filter1 Frequency");

    const auto start = centreOf ("Filter1 Frequency");
    pointer.moveTo (start);
    pointer.press();
    EXPECT_EQ (sliderOf ("Filter1 Frequency").getTooltip(), heldTip) << "at the press";

    for (int dy : { 10, 20, 40 })
    {
        pointer.moveTo (start.translated (0, -dy));
        EXPECT_EQ (sliderOf ("Filter1 Frequency").getTooltip(), heldTip) << dy << " pixels up";
    }

    pointer.release();
    EXPECT_TRUE (pumpUntil ([&] { return valueOf ("Filter1 Frequency") == held; }, 30000))
        << "the macro keeps its value: " << valueOf ("Filter1 Frequency");
    EXPECT_EQ (sliderOf ("Filter1 Frequency").getTooltip(), heldTip);
}

// A double click puts a knob back to where it starts (its parameter's
// default): the tip shows the value the knob then holds, at once and after the
// pointer has left the knob and come back.
TEST_F (EditorWindow, AKnobsTipShowsTheValueADoubleClickPutsItBackTo)
{
    // Two presses of a loaded machine may lie further apart than a hand's.
    const auto doubleClickTimeout = juce::MouseEvent::getDoubleClickTimeout();
    juce::MouseEvent::setDoubleClickTimeout (5000);
    panel->tooltipWindow.setLookAndFeel (&drawnTips);

    for (const auto& [id, turn] : { std::pair { "Filter1 Frequency", 20 }, std::pair { "Filter1 Resonance", -20 },
                                    std::pair { "Amp1 Level", -20 } })
    {
        SCOPED_TRACE (id);
        auto& p = parameter (id);
        // Turned by a drag from a point the double click below is too far
        // from to count as one more click of it.
        const auto start = centreOf (id), grab = start.translated (8, 0);
        pointer.moveTo (grab);
        pointer.press();
        pointer.moveTo (grab.translated (0, turn));
        pointer.release();
        ASSERT_NE (p.getValue(), p.getDefaultValue()) << "the drag turned the knob";
        const auto turnedTip = expectedTip (id);
        pointer.moveTo (start);
        EXPECT_TRUE (pumpUntil ([&] { return drawnTip() == turnedTip; }, 30000)) << drawnTip() << " for " << turnedTip;

        for (int click = 0; click < 2; ++click)
        {
            pointer.press();
            pointer.release();
        }
        ASSERT_EQ (p.getValue(), p.getDefaultValue()) << "the double click put the knob back";
        const auto resetTip = expectedTip (id);
        ASSERT_NE (resetTip, turnedTip);
        EXPECT_TRUE (pumpUntil ([&] { return drawnTip() == resetTip; }, 30000))
            << "the tip shows \"" << drawnTip() << "\" for a knob at " << resetTip;
        EXPECT_EQ (sliderOf (id).getTooltip(), resetTip);
        saveSnapshot (*window, "tip-after-double-click-" + juce::String (id).replaceCharacter (' ', '-') + ".png");

        pointer.moveTo (panel->localPointToGlobal (juce::Point<int> (panel->getWidth() / 2, 4)));
        EXPECT_TRUE (pumpUntil ([this] { return ! panel->tooltipWindow.isVisible(); }, 30000));
        pointer.moveTo (start.translated (3, 3));
        EXPECT_TRUE (pumpUntil ([&] { return drawnTip() == resetTip; }, 30000))
            << "back on the knob the tip shows \"" << drawnTip() << "\" for a knob at " << resetTip;
    }

    panel->tooltipWindow.setLookAndFeel (&panel->tooltipWindow.tooltipLookAndFeel);
    juce::MouseEvent::setDoubleClickTimeout (doubleClickTimeout);
}

// The tip of the knob the pointer rests on follows every other way its value
// changes while it shows: a controller mapped to it (its value handed over
// from the audio thread), a preset load and a macro.
TEST_F (EditorWindow, TheTipOfTheKnobUnderThePointerFollowsValuesSetElsewhere)
{
    panel->tooltipWindow.setLookAndFeel (&drawnTips);
    const juce::String id = "Filter1 Resonance";
    pointer.moveTo (centreOf (id));
    ASSERT_TRUE (pumpUntil ([&] { return drawnTip() == expectedTip (id); }, 30000)) << "the tip shows after the hover delay";

    const auto index = processor->parameterMap.indexOf (id);
    auto& macros = processor->macroMap;
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "a mapped controller", [&] { processor->audioMailbox.postParameterValue (index, 35.0f); } },
        { "a preset load",
          [&] { processor->loadPreset (juce::File (VELMORA_TEST_RESOURCES_DIR "/Presets/Factory/Sequence/HN - Acid Ladder.Velmora").getFullPathName()); } },
        { "a macro",
          [&] {
              macros.setMacroGroup (id, id, true, macros.macroGroups[0]);
              parameter (KRBaseParameters::macro1ID).setValueNotifyingHost (0.25f);
          } },
    };

    for (const auto& [change, make] : changes)
    {
        SCOPED_TRACE (change);
        const auto before = valueOf (id);
        make();
        ASSERT_TRUE (pumpUntil ([&] { return valueOf (id) != before; }, 30000)) << "the value did not change";
        EXPECT_TRUE (pumpUntil ([&] { return drawnTip() == expectedTip (id); }, 30000))
            << "the tip shows \"" << drawnTip() << "\" for a knob at " << expectedTip (id);
    }

    panel->tooltipWindow.setLookAndFeel (&panel->tooltipWindow.tooltipLookAndFeel);
}

TEST_F (EditorWindow, ThePitchWheelSpringsBackToItsCentreWhenReleasedAndAfterAWheelStep)
{
    const auto wheel = centreOf (KRBaseParameters::pitchBendID);

    pointer.moveTo (wheel);
    pointer.press();
    pointer.moveTo (wheel.translated (0, -12));
    EXPECT_NE (valueOf (KRBaseParameters::pitchBendID), 512.0f) << "the wheel is bent while held";

    pointer.release();
    EXPECT_FLOAT_EQ (valueOf (KRBaseParameters::pitchBendID), 512.0f);
    EXPECT_DOUBLE_EQ (sliderOf (KRBaseParameters::pitchBendID).getValue(), 512.0);

    // A wheel step moves it and lets go at once, as a release does.
    std::vector<double> values;
    sliderOf (KRBaseParameters::pitchBendID).onValueChange = [&] { values.push_back (sliderOf (KRBaseParameters::pitchBendID).getValue()); };
    pointer.wheelStep (true);
    ASSERT_EQ (values.size(), 2u);
    EXPECT_NE (values[0], 512.0) << "the step moved the wheel";
    EXPECT_EQ (values[1], 512.0);
    EXPECT_FLOAT_EQ (valueOf (KRBaseParameters::pitchBendID), 512.0f);

    // An arrow key after a press on the wheel goes to the window: the wheel
    // takes no keyboard focus, so no key can bend it.
    values.clear();
    const auto before = window->keysDown;
    pointer.tapKey (XK_Up, [&] { return window->keysDown > before; });
    EXPECT_TRUE (values.empty());
    EXPECT_FALSE (sliderOf (KRBaseParameters::pitchBendID).hasKeyboardFocus (true));
}

TEST_F (EditorWindow, ScreenshotsAtTwoSizes)
{
    saveSnapshot (*window, "main-panel-window.png");

    // Offscreen at the design size and wider (the 2x pictures).
    window->removeFromDesktop();

    for (const auto& [name, width] : { std::pair { "main-panel-1x.png", 1437 }, std::pair { "main-panel-2x.png", 2400 } })
    {
        window->setSize (width, juce::roundToInt ((float) width * 619.0f / 1437.0f) + PanelWindow::statusHeight);
        const bool wide = width > 1437;
        EXPECT_TRUE (testsupport::pumpUntil ([&, wide] { return control ("Master Volume").uses2x == wide; }));
        testsupport::deliverPending();
        saveSnapshot (*window, name);
    }
}

// The framework reads its X connection when the socket becomes readable; an
// event its own calls read early waits in Xlib's queue until the next byte
// arrives. Here nothing else arrives: without the hand-over the press is not
// seen at all, and a release would leave the note sounding.
TEST_F (OnScreenKeysWindow, AKeySoundsWhileHeldAndNothingOnceLetGoEvenWhenTheFrameworkReadsThePointerEventsFirst)
{
    constexpr int note = 60;
    using Read = RealPointer::Read;

    pointer.moveTo (window->centreOfKey (note));
    ASSERT_TRUE (window->comeToRest());
    pointer.press (Read::byAFrameworkCallFirst);
    EXPECT_TRUE (processor->keyboardState.isNoteOn (1, note));
    playBlock();
    EXPECT_TRUE (processor->midiDispatcher->heldNotes.contains (note)) << "the key sounds while held";

    ASSERT_TRUE (window->comeToRest());
    pointer.release (Read::byAFrameworkCallFirst);
    EXPECT_FALSE (processor->keyboardState.isNoteOn (1, note));
    playBlock();
    EXPECT_TRUE (processor->midiDispatcher->heldNotes.empty()) << "no note sounds once the key is let go";
}

// The framework keyboard repaints a key when it finds the key's note changed
// since its last check, 20 times a second. A key turned on and off between two
// checks was drawn pressed by any paint of a neighbour in between (the keys
// overlap), and then never repainted: it stayed drawn pressed over silence.
TEST_F (PanelKeysWindow, AfterFastPlayingEveryKeyIsDrawnAsItSoundsWithinAFrameOrTwo)
{
    const auto expectIdleKeys = [this] (const juce::String& what, const juce::String& picture) {
        ASSERT_TRUE (settle (150.0));
        const auto shown = keysOnScreen();
        const auto stale = keysThatDiffer (idle, shown);
        EXPECT_TRUE (stale.isEmpty()) << what << ": keys left drawn pressed over silence: " << stale;
        EXPECT_TRUE (processor->midiDispatcher->heldNotes.empty()) << what << ": a note still sounds";

        const auto file = juce::File (VELMORA_TEST_ARTEFACTS_DIR).getChildFile (picture);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (shown, out);
    };

    // A black key on and off with no check between, while the white key
    // above it is painted: the paint draws the black key's right edge pressed.
    ASSERT_TRUE (window->comeToRest());
    playBlock ({ { 0.0, 61, true } });
    processor->handleAudioThreadRequests();
    ASSERT_TRUE (processor->keyboardState.isNoteOn (1, 61));
    keyboard->repaint (keyboard->getRectangleForKey (62).getSmallestIntegerContainer());
    window->getPeer()->performAnyPendingRepaintsNow();
    syncFrameworkRequests();
    EXPECT_NE (keysThatDiffer (idle, keysOnScreen()), "") << "the paint between the checks drew no key pressed";
    playBlock ({ { 0.0, 61, false } });
    processor->handleAudioThreadRequests();
    expectIdleKeys ("a key on and off between two checks, its neighbour painted meanwhile", "keys-after-one-key-between-checks.png");

    std::vector<int> trill;

    for (int i = 0; i < 24; ++i)
        trill.push_back (i % 2 == 0 ? 60 : 62);

    const FastRun runs[] { fastRun ("keys 36-95 up and down, 10 ms per note", upAndDown(), 10.0, 7.0),
                           fastRun ("keys 36-95 up and down, 25 ms per note", upAndDown(), 25.0, 7.0),
                           fastRun ("legato up and down, 20 ms per note", upAndDown(), 20.0, 21.0),
                           fastRun ("a two-key trill, 40 ms per note", trill, 40.0, 7.0) };

    for (size_t i = 0; i < std::size (runs); ++i)
    {
        EXPECT_GT (play (runs[i]), 0) << runs[i].what << ": no key was lit";
        expectIdleKeys (runs[i].what, "keys-after-fast-run-" + juce::String (i + 1) + ".png");
    }
}
