// Where the keys go after a click on a display page: the main panel in a
// real window on the X display, clicked with the real pointer and typed at
// with real keys, page by page, with and without dark covers.

#include "PageFixture.h"
#include "PanelFixture.h"

#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "support/ActiveWindow.h"
#include "synth_editor/EnvelopComp.h"
#include "rui_components/KeysRule.h"
#include "synth_editor/LCDDisplayComboBox.h"
#include "synth_editor/LCDDisplayComp.h"
#include "synth_editor/LCDDisplayLabel.h"
#include "synth_editor/LCDEnvelopePageComp.h"
#include "synth_editor/LCDMappableChildComp.h"
#include "synth_editor/NewPitchEnvComponent.h"
#include "synth_editor/WaveformComponent.h"

#include <functional>
#include <map>

// Last: it brings the X headers, whose macros the framework's must not meet.
#include "plugincore/editor/window/RealPointer.h"

using namespace displaytest;

namespace
{
const char* const sectionSwitches[] = { "Osc1 Enabled", "Osc2 Enabled", "Filter1 Enabled", "Filter2 Enabled",
                                        "Amp1 Enabled", "Amp2 Enabled", "LFO1 Enabled", "LFO2 Enabled",
                                        "Vibrato Enabled", "Unison Enabled", "Glissando Enabled" };

/** The page's covers that are up: its labels of its own (the widgets' labels
    are their children), each darkening its area while it has one. */
std::vector<juce::Rectangle<int>> shownCovers (LCDDisplayComp& page)
{
    std::vector<juce::Rectangle<int>> covers;
    for (auto* child : page.getChildren())
        if (dynamic_cast<juce::Label*> (child) != nullptr && ! child->getBounds().isEmpty())
            covers.push_back (child->getBounds());
    return covers;
}

bool isUnder (const std::vector<juce::Rectangle<int>>& covers, juce::Rectangle<int> area)
{
    return std::any_of (covers.begin(), covers.end(), [area] (auto cover) { return cover.intersects (area); });
}

/** The widget of the page that holds the keyboard focus, or null. */
LCDDisplayChildComp* focusedWidget (LCDDisplayComp& page)
{
    for (auto& widget : page.childComps)
        if (widget->hasKeyboardFocus (true))
            return widget.get();
    return nullptr;
}

/** The parameter `widget` changes; empty for none. */
juce::String parameterOf (LCDDisplayChildComp* widget)
{
    auto* mappable = dynamic_cast<LCDMappableChildComp*> (widget);
    return mappable != nullptr && mappable->overlay != nullptr ? mappable->overlay->paramName : juce::String();
}

/** Where a player may click on a page, in the page's coordinates: the
    middle of every heading (covered or not, the envelope editor's too), of
    every drawing, spots of the page's own face between its widgets, and the
    panel's face beside the display (the last spot). */
std::vector<juce::Point<int>> spotsToClick (LCDDisplayComp& page)
{
    auto& panel = *page.getParentComponent();
    EXPECT_EQ (panel.getComponentAt (10, 10), &panel) << "the panel's face is no longer at its corner";

    std::vector<juce::Point<int>> spots;
    std::function<void (juce::Component&)> addHeadingsAndDrawings = [&] (juce::Component& parent) {
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible())
                continue;
            if (dynamic_cast<LCDDisplayLabel*> (child) != nullptr || dynamic_cast<EnvelopComp*> (child) != nullptr
                || dynamic_cast<NewPitchEnvComponent*> (child) != nullptr || dynamic_cast<WaveformComponent*> (child) != nullptr)
                spots.push_back (page.getLocalPoint (child, child->getLocalBounds().getCentre()));
            else
                addHeadingsAndDrawings (*child);
        }
    };
    addHeadingsAndDrawings (page);

    for (int x = page.getWidth() / 16; x < page.getWidth(); x += page.getWidth() / 8)
        for (int y : { page.getHeight() / 12, page.getHeight() * 11 / 12 })
            if (page.getComponentAt (x, y) == &page)
                spots.push_back ({ x, y });

    spots.push_back (page.getLocalPoint (&panel, juce::Point<int> (10, 10)));
    return spots;
}

/** What the player would call the thing at `spot` of `page` (the page's
    coordinates): a heading, a drawing, the page's or the panel's face. */
juce::String whatIsAt (LCDDisplayComp& page, juce::Point<int> spot)
{
    if (! page.getLocalBounds().contains (spot))
        return "the panel's face";

    for (auto* c = page.getComponentAt (spot); c != nullptr && c != &page; c = c->getParentComponent())
    {
        if (dynamic_cast<LCDDisplayLabel*> (c) != nullptr)
            return "the heading \"" + c->getName() + "\"";
        if (dynamic_cast<EnvelopComp*> (c) != nullptr || dynamic_cast<NewPitchEnvComponent*> (c) != nullptr
            || dynamic_cast<WaveformComponent*> (c) != nullptr)
            return "a drawing";
    }
    return "the page's face";
}

/** The part of `window` that `holder` belongs to: the widget of the page, or
    the panel's control, that holds it. */
juce::Component& controlOf (juce::Component& holder, LCDDisplayComp& page)
{
    auto* top = page.isParentOf (&holder) ? static_cast<juce::Component*> (&page) : page.getParentComponent();
    auto* control = &holder;
    while (control->getParentComponent() != nullptr && control->getParentComponent() != top)
        control = control->getParentComponent();
    return *control;
}

/** The main panel as the program shows it, alone in a window of its own, the
    active one (no window manager makes it so). */
struct CoveredPageInAWindow : PanelFixture
{
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty() || ! pointer.isUsable())
            GTEST_SKIP() << "no X display with XTEST";

        window.setWantsKeyboardFocus (true);
        KeysRule::keepOver (window);
        window.addAndMakeVisible (*panel);
        window.setBounds (panelSize);
        window.addToDesktop (0);
        window.setVisible (true);
        pointer.watch (window);
        ASSERT_TRUE (testsupport::activateWindow (window)) << "the window never became the active one";
        ASSERT_TRUE (window.hasKeyboardFocus (true)) << "the window never got the keys";
    }

    void TearDown() override { window.removeFromDesktop(); }

    /** A click of the real pointer at `spot` of `component`. */
    void clickAt (juce::Component& component, juce::Point<int> spot)
    {
        pointer.moveTo (component.localPointToGlobal (spot));
        pointer.press();
        pointer.release();
    }

    /** A click that opens `box`'s menu and leaves it open. A menu takes a
        button let go over it more than a quarter second after it opened for
        a press held to pick: the item under the pointer is chosen and the
        menu closes. A loaded machine can hand the window the release that
        late, so the click is made again until the menu stays. */
    bool openMenuWithAClick (juce::Component& box)
    {
        const auto isOpen = [] { return juce::Component::getCurrentlyModalComponent() != nullptr; };

        for (int attempt = 0; attempt < 3; ++attempt)
        {
            clickAt (box, box.getLocalBounds().getCentre());

            if (! pumpUntil (isOpen, 5000))
                return false;

            pumpUntil ([] { return ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }, 5000);
            pumpUntil ([] { return false; }, 400);

            if (isOpen())
                return true;
        }

        return false;
    }

    /** `keys` pressed and let go in turn on the real keyboard, and what they
        changed delivered. The pointer then moves a pixel: its event comes
        after the keys', so once the window has it the keys have been handled.
        A menu the keys opened (a drop-down box that took Return) is closed
        first: it would keep the pointer's moves from the window. */
    void pressKeys (std::initializer_list<KeySym> keys)
    {
        for (auto key : keys)
            pointer.tapKey (key, [] { return true; });
        deliverPending();
        closeMenus();
        const auto at = juce::Desktop::getMousePosition();
        pointer.moveTo (at + juce::Point<int> (0, 1));
        pointer.moveTo (at);
        deliverPending();
        closeMenus();
    }

    static void closeMenus()
    {
        if (juce::PopupMenu::dismissAllActiveMenus())
            pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
    }

    void pressUp() { pressKeys ({ XK_Up }); }

    /** The page of `section` brought up by a click on its selector. */
    LCDDisplayComp& showPage (const juce::String& section)
    {
        auto& selector = *controlNamed ("1group_Selection_" + section);
        clickAt (selector, selector.getLocalBounds().getCentre());
        deliverPending();
        EXPECT_NE (visiblePage(), nullptr);
        return *panel->pages.at (section);
    }

    /** The player comes from somewhere else: no control listens to the keys. */
    static void dropTheKeys()
    {
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            focused->giveAwayKeyboardFocus();
    }

    /** The LFO page with every section on, LFO 1's waveform at `waveform`
        and its width at 50 %, and no control listening to the keys. */
    LCDDisplayComp& showLfoPage (float waveform)
    {
        for (const auto* id : sectionSwitches)
            setParameter (id, 1.0f);
        setParameter ("LFO1 Waveform", waveform);
        setParameter ("LFO1 Pulse Width", 50.0f);
        auto& page = showPage ("LFO1");
        dropTheKeys();
        return page;
    }

    std::map<juce::String, float> parameterValues() const
    {
        std::map<juce::String, float> values;
        for (const auto& [id, parameter] : processor.parametersById)
            values[id] = parameter->getValue();
        return values;
    }

    editortest::RealPointer pointer;
    juce::Component window;
};

} // namespace

// A click on a heading, a drawing or on the page's face hands the keys to a
// box the player can see, or to none: never to one under a cover, which
// would take them silently and show its frame in the dark, and never to a
// control that draws nothing to show it has them (a drop-down box would
// step its choice at Down, a switch flip at Return). A click on the panel
// beside the display hands them to no control at all.
TEST_F (CoveredPageInAWindow, AClickOnAHeadingOrAFaceGivesTheKeysOnlyToAVisibleBoxThatShowsIt)
{
    const struct
    {
        const char* section;
        std::vector<const char*> switchedOff;
    } cases[] = {
        { "Master", {} },
        { "Master", { "Vibrato Enabled" } },
        { "Master", { "Unison Enabled" } },
        { "Master", { "Glissando Enabled" } },
        { "Master", { "Vibrato Enabled", "Unison Enabled", "Glissando Enabled" } },
        { "LFO1", {} },
        { "LFO1", { "LFO1 Enabled" } },
        { "LFO1", { "LFO2 Enabled" } },
        { "LFO1", { "LFO1 Enabled", "LFO2 Enabled" } },
        { "Amp1", {} },
        { "Amp1", { "Amp1 Enabled" } },
        { "Amp2", {} },
        { "Amp2", { "Amp2 Enabled" } },
        { "Filter1", {} },
        { "Filter1", { "Filter1 Enabled" } },
        { "Filter2", {} },
        { "Filter2", { "Filter2 Enabled" } },
        { "Osc1", {} },
        { "Osc1", { "Osc1 Enabled" } },
        { "Osc2", {} },
        { "Osc2", { "Osc2 Enabled" } },
    };

    int keysTakenByAVisibleBox = 0, clicks = 0;

    for (const auto& c : cases)
    {
        for (const auto* id : sectionSwitches)
            setParameter (id, 1.0f);
        for (const auto* id : c.switchedOff)
            setParameter (id, 0.0f);

        auto& page = showPage (c.section);
        const auto covers = shownCovers (page);
        const auto trace = juce::String (c.section) + " with " + (c.switchedOff.empty() ? juce::String ("everything on") : juce::StringArray (c.switchedOff.data(), (int) c.switchedOff.size()).joinIntoString (", ") + " off");
        SCOPED_TRACE (trace);
        ASSERT_EQ (covers.empty(), c.switchedOff.empty());

        for (const auto spot : spotsToClick (page))
        {
            SCOPED_TRACE ("a click at " + spot.toString() + " on " + whatIsAt (page, spot)
                          + (isUnder (covers, { spot.x, spot.y, 1, 1 }) ? " (on a cover)" : ""));

            // A drop-down's menu opens a moment after the Return that asked
            // for it; on a slow machine that can be after the previous
            // click's keys were done, and it would take this click and keys.
            dropTheKeys();
            deliverPending();
            closeMenus();

            const auto before = parameterValues();
            std::vector<juce::Image> darkened;
            for (auto cover : covers)
                darkened.push_back (page.createComponentSnapshot (cover));

            clickAt (page, spot);
            ++clicks;

            // Whatever control has the keys now shows it: its picture without
            // them differs. The panel itself holding them is none: its face
            // takes them so that no control does (the keys below show that
            // nothing changes there).
            auto* holder = juce::Component::getCurrentlyFocusedComponent();
            if (holder != nullptr && holder != panel.get() && window.isParentOf (holder))
            {
                auto& control = controlOf (*holder, page);
                const auto area = window.getLocalArea (&control, control.getLocalBounds());
                const auto withKeys = window.createComponentSnapshot (area);
                holder->giveAwayKeyboardFocus();
                const auto withoutKeys = window.createComponentSnapshot (area);
                holder->grabKeyboardFocus();
                EXPECT_FALSE (samePixels (withKeys, withoutKeys)) << describe (*holder) << " has the keys and shows nothing";
            }

            // The keys of the faults players met: Down on a drop-down box,
            // Return on a switch.
            pressKeys ({ XK_Down, XK_Return });

            // Only a box the player can see may move, and only the one with the keys.
            auto* widget = focusedWidget (page);
            const auto listening = widget != nullptr && ! isUnder (covers, widget->getBounds()) ? parameterOf (widget) : juce::String();

            for (const auto& [id, was] : before)
            {
                if (id != listening)
                {
                    EXPECT_EQ (processor.parametersById.at (id)->getValue(), was)
                        << id << " moved, with the keys at " << (widget != nullptr ? widget->getName() : "no box");
                }
            }

            if (widget != nullptr)
            {
                EXPECT_FALSE (isUnder (covers, widget->getBounds())) << widget->getName() << " under a cover has the keys";
                EXPECT_TRUE (page.getLocalBounds().contains (spot)) << "a click beside the display gave " << widget->getName() << " the keys";
                ++keysTakenByAVisibleBox;
            }

            for (size_t i = 0; i < covers.size(); ++i)
                EXPECT_TRUE (samePixels (page.createComponentSnapshot (covers[i]), darkened[i]))
                    << "something under the cover at " << covers[i].toString() << " changed how it is drawn";
        }
    }

    // Beside "never a covered box": the clicks do hand the keys on.
    EXPECT_GT (keysTakenByAVisibleBox, 0) << "no click gave the keys to any box";
    std::cout << "[          ] " << clicks << " clicks on " << std::size (cases) << " page states; " << keysTakenByAVisibleBox
              << " gave a box the keys\n";
}

// The picture the player sees: the master page with its vibrato part dark,
// after a click on the "Octave" heading and the up key pressed twice. The
// keys go past the dark vibrato delay to the octave box below the heading.
TEST_F (CoveredPageInAWindow, AClickOnTheOctaveHeadingWithVibratoOffGivesTheKeysToTheOctave)
{
    for (const auto* id : sectionSwitches)
        setParameter (id, 1.0f);
    setParameter ("Vibrato Enabled", 0.0f);
    setParameter ("Keyboard Octave", 0.0f);
    auto& page = showPage ("Master");

    auto* heading = widgetAt<LCDDisplayLabel> (page, { 371, 66, 84, 24 });
    ASSERT_NE (heading, nullptr);
    const auto delay = value ("Vibrato Delay");
    clickAt (*heading, heading->getLocalBounds().getCentre());
    pressUp();
    pressUp();

    EXPECT_EQ (value ("Vibrato Delay"), delay) << "the dark vibrato delay took the keys";
    EXPECT_EQ (value ("Keyboard Octave"), 2.0f);
    keepPicture (page, "master-page-vibrato-off-after-a-click-on-octave-and-up-up.png");
}

// The faults players met, as they see them: on the LFO page a click on the
// "Delay" heading of the LFO 2 row, then Down Down; on the Amp 1 and Filter 1
// pages a click on the envelope editor's "Slope" heading, then Return. The
// keys go to the first box the player can see, which frames itself; the
// waveform and the slope stay as they were.
TEST_F (CoveredPageInAWindow, AClickOnAHeadingNeverGivesTheKeysToADropDownBoxOrASwitch)
{
    auto& lfoPage = showLfoPage (1.0f); // "Sin"
    auto* delayHeading = widgetAt<LCDDisplayLabel> (lfoPage, { 821, 122, 84, 24 });
    auto* widthBox = widgetAt<LCDDisplayNumberBox> (lfoPage, { 461, 38, 84, 24 });
    ASSERT_TRUE (delayHeading != nullptr && widthBox != nullptr);
    clickAt (*delayHeading, delayHeading->getLocalBounds().getCentre());
    pressKeys ({ XK_Down, XK_Down });
    EXPECT_EQ (value ("LFO1 Waveform"), 1.0f) << "the waveform drop-down took the keys";
    EXPECT_TRUE (widthBox->numberBox.hasKeyboardFocus (true)) << "the keys went to the first box the player can see";
    EXPECT_LT (value ("LFO1 Pulse Width"), 50.0f) << "and it took them";
    keepPicture (lfoPage, "lfo-page-after-a-click-on-the-lfo2-delay-heading-and-down-down.png");

    for (const auto& [section, slope] : { std::pair { "Amp1", "Amp1 Slope" }, std::pair { "Filter1", "Filter1 Env Slope" } })
    {
        SCOPED_TRACE (section);
        setParameter (slope, 1.0f); // "EXP"
        auto& page = dynamic_cast<LCDEnvelopePageComp&> (showPage (section));
        auto& slopeHeading = *page.envelopeEditor().slopeLabel;
        dropTheKeys();
        clickAt (slopeHeading, slopeHeading.getLocalBounds().getCentre());
        pressKeys ({ XK_Return });
        EXPECT_EQ (value (slope), 1.0f) << "the LIN/EXP switch took the keys";
        auto* velocityBox = widgetAt<LCDDisplayNumberBox> (page, { 371, 38, 84, 24 });
        ASSERT_NE (velocityBox, nullptr);
        EXPECT_TRUE (velocityBox->numberBox.hasKeyboardFocus (true)) << "the keys went to the first box the player can see";
        keepPicture (page, juce::String (section).toLowerCase() + "-page-after-a-click-on-the-slope-heading-and-return.png");
    }
}

// What took the keys before still does: a number box the pointer comes over
// takes them and frames itself, and a drop-down box's menu, once a click has
// opened it, answers Down and Return.
TEST_F (CoveredPageInAWindow, ABoxUnderThePointerAndAnOpenMenuStillTakeTheKeys)
{
    auto& page = showLfoPage (2.0f); // "Tri"
    auto* widthBox = widgetAt<LCDDisplayNumberBox> (page, { 461, 38, 84, 24 });
    auto* waveformBox = widgetAt<LCDDisplayComboBox> (page, { 371, 38, 70, 24 });
    ASSERT_TRUE (widthBox != nullptr && waveformBox != nullptr);

    pointer.moveTo (widthBox->getScreenBounds().getCentre());
    deliverPending();
    ASSERT_TRUE (widthBox->numberBox.hasKeyboardFocus (true)) << "the box under the pointer has no keys";
    const auto area = window.getLocalArea (widthBox, widthBox->getLocalBounds());
    const auto framed = window.createComponentSnapshot (area);
    keepPicture (page, "lfo-page-with-the-pointer-over-the-width-box.png");
    widthBox->numberBox.giveAwayKeyboardFocus();
    EXPECT_FALSE (samePixels (window.createComponentSnapshot (area), framed)) << "the box showed no frame while it had the keys";
    widthBox->numberBox.grabKeyboardFocus();
    pressKeys ({ XK_Up });
    EXPECT_GT (value ("LFO1 Pulse Width"), 50.0f) << "the box under the pointer did not take Up";

    ASSERT_TRUE (openMenuWithAClick (*waveformBox)) << "no menu opened";
    pointer.tapKey (XK_Down, [] { return true; });
    pointer.tapKey (XK_Return, [] { return true; });
    EXPECT_TRUE (pumpUntil ([this] { return value ("LFO1 Waveform") != 2.0f; }, 5000)) << "the open menu did not answer Down and Return";
    EXPECT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 5000)) << "the menu stayed open";
}

// The player points at a vibrato box, turns to another window, and the
// vibrato goes off meanwhile (a preset, a mapped controller): back in the
// program, the dark box must not get the keys back.
TEST_F (CoveredPageInAWindow, ABoxThatWentDarkWhileTheWindowWasInTheBackDoesNotGetTheKeysBack)
{
    for (const auto* id : sectionSwitches)
        setParameter (id, 1.0f);
    auto& page = showPage ("Master");
    auto* delayBox = widgetAt<LCDDisplayNumberBox> (page, { 11, 94, 84, 24 });
    ASSERT_NE (delayBox, nullptr);
    pointer.moveTo (delayBox->getScreenBounds().getCentre());
    ASSERT_TRUE (delayBox->hasKeyboardFocus (true));

    // Another program takes the keys: the X server gives them to its root window.
    auto* x = XOpenDisplay (nullptr);
    ASSERT_NE (x, nullptr);
    XSetInputFocus (x, DefaultRootWindow (x), RevertToPointerRoot, CurrentTime);
    XSync (x, False);
    XCloseDisplay (x);
    ASSERT_TRUE (testsupport::deliverDisplayEvents());
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr) << "the window kept the keys";

    setParameter ("Vibrato Enabled", 0.0f);
    const auto delay = value ("Vibrato Delay");
    ASSERT_TRUE (testsupport::activateWindow (window)) << "the window never became the active one again";
    pressUp();
    EXPECT_FALSE (delayBox->hasKeyboardFocus (true));
    EXPECT_EQ (value ("Vibrato Delay"), delay);
}
