// The main panel in a real window on the X display, driven by the real
// pointer: hovering, pressing, dragging and scrolling as a user does. Runs
// under Xvfb (ctest is run inside xvfb-run); skips without a display.

#include "../EditorFixture.h"
#include "RealPointer.h"

#include "plugincore/editor/TooltipValueText.h"
#include "plugincore/processor/BaseParameters.h"
#include "rui_components/ResizableImageButtonComp.h"

using namespace editortest;

namespace
{
/** The panel with the status bar below it, as the editor shows them. */
struct PanelWindow : juce::Component
{
    explicit PanelWindow (TestPanel& p) : panel (p)
    {
        addAndMakeVisible (panel);
        addAndMakeVisible (panel.statusBar);
        addAndMakeVisible (marker);
    }

    void resized() override
    {
        panel.setBounds (getLocalBounds().withTrimmedBottom (statusHeight));
        panel.statusBar.setBounds (getLocalBounds().removeFromBottom (statusHeight));
        marker.setBounds (getLocalBounds().removeFromBottom (1).removeFromRight (1));
    }

    /** Runs the message loop until every repaint asked for so far has been
        painted. The window paints all the areas waiting at once, so once a
        pixel marked after them (outside the panel) is painted, so are they. */
    bool paintEverythingPending()
    {
        const auto before = marker.paints;
        marker.repaint();
        return pumpUntil ([this, before] { return marker.paints > before; }, 30000);
    }

    /** One transparent pixel in the status bar's corner that counts its paints. */
    struct PaintMarker : juce::Component
    {
        PaintMarker() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    };

    static constexpr int statusHeight = 35;
    TestPanel& panel;
    PaintMarker marker;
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
        window->addToDesktop (0);
        window->setVisible (true);

        // Without a window manager nobody gives the window the focus, and the
        // framework shows hover tips only for the application in front.
        window->setWantsKeyboardFocus (true);
        window->toFront (true);
        pointer.watch (*window);

        // Shown, in front, every control loaded and laid out, and painted.
        const auto ready = [this] { return window->isShowing() && juce::Process::isForegroundProcess() && ! panel->isStillLoading(); };
        ASSERT_TRUE (pumpUntil (ready, 60000));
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

    RealPointer pointer;
    std::unique_ptr<TestPanel> panel;
    std::unique_ptr<PanelWindow> window;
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

TEST_F (EditorWindow, ThePitchWheelSpringsBackToItsCentreWhenReleasedButNotAfterAWheelStep)
{
    const auto wheel = centreOf (KRBaseParameters::pitchBendID);

    pointer.moveTo (wheel);
    pointer.press();
    pointer.moveTo (wheel.translated (0, -12));
    EXPECT_NE (valueOf (KRBaseParameters::pitchBendID), 512.0f) << "the wheel is bent while held";

    pointer.release();
    EXPECT_FLOAT_EQ (valueOf (KRBaseParameters::pitchBendID), 512.0f);
    EXPECT_DOUBLE_EQ (sliderOf (KRBaseParameters::pitchBendID).getValue(), 512.0);

    pointer.wheelStep (true);
    EXPECT_NE (valueOf (KRBaseParameters::pitchBendID), 512.0f) << "a wheel step leaves the wheel where it put it";
}

TEST_F (EditorWindow, ScreenshotsAtTwoSizes)
{
    saveSnapshot (*window, "main-panel-window.png");

    // Offscreen at the design size and wider (the 2x pictures).
    window->removeFromDesktop();

    for (const auto& [name, width] : { std::pair { "main-panel-1x.png", 1437 }, std::pair { "main-panel-2x.png", 2400 } })
    {
        window->setSize (width, juce::roundToInt ((float) width * 619.0f / 1437.0f) + PanelWindow::statusHeight);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        EXPECT_EQ (control ("Master Volume").uses2x, width > 1437);
        saveSnapshot (*window, name);
    }
}
