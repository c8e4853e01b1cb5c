// Which controls take the keys, and which number box the arrow keys change:
// the page (or the panel) in a window of its own, with the pointer and the
// keys handed to that window as the display hands them over.

#include "PageFixture.h"
#include "PanelFixture.h"

#include "support/OnDesktop.h"
#include "support/PeerInput.h"
#include "synth_editor/LCDVibratoUnisonComp.h"

using namespace displaytest;

namespace
{
struct MasterPageInAWindow : PageFixture
{
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            GTEST_SKIP() << "no display";

        setParameter ("Vibrato Enabled", 1.0f);
        layOut (page, 1.0f);
        testsupport::showOnDesktop (page);
        ASSERT_TRUE (activateWindowWithoutKeys (page)) << "the window never became the active one";
    }

    NumberBoxComp& box (juce::Rectangle<int> designBounds)
    {
        auto* widget = widgetAt<LCDDisplayNumberBox> (page, designBounds);
        EXPECT_NE (widget, nullptr) << designBounds.toString();
        return widget->numberBox;
    }

    /** The pointer moved (no button down) to the middle of `component`. */
    void moveOnto (juce::Component& component)
    {
        auto* peer = page.getPeer();
        const auto at = page.getLocalPoint (&component, component.getLocalBounds().getCentre()).toFloat();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    /** A press on the middle of `component`, as the player's click. */
    void click (juce::Component& component)
    {
        testsupport::PeerInput::press (page, page.getLocalPoint (&component, component.getLocalBounds().getCentre()));
    }

    /** The up arrow key, pressed in the page's window, and the change it made delivered. */
    void pressUp()
    {
        testsupport::PeerInput::key (page, juce::KeyPress (juce::KeyPress::upKey));
        deliverPending();
    }

    /** The colour of the middle of the box's top edge as the page draws it. */
    juce::Colour topEdgeOf (NumberBoxComp& numberBox)
    {
        const auto edge = page.getLocalPoint (&numberBox, juce::Point<int> (numberBox.getWidth() / 2, 0));
        return pixelOf (page, edge.x, edge.y);
    }

    LCDVibratoUnisonComp page { "Master", processor };
};

/** The number box `c` is part of (its value field, say), or null. */
NumberBoxComp* numberBoxOf (juce::Component* c)
{
    for (; c != nullptr; c = c->getParentComponent())
        if (auto* box = dynamic_cast<NumberBoxComp*> (c))
            return box;
    return nullptr;
}

bool aNumberBoxHasTheFocus()
{
    return numberBoxOf (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
}

/** Every component inside `parent` that shows and wants the keys: what a
    click on it, or on something around it, and the focus order can hand
    them to. */
void collectKeyTakers (juce::Component& parent, std::vector<juce::Component*>& takers)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isShowing())
            continue;
        if (child->getWantsKeyboardFocus())
            takers.push_back (child);
        collectKeyTakers (*child, takers);
    }
}

/** The widget of `page` that `c` belongs to. */
juce::Component& widgetOf (juce::Component& page, juce::Component& c)
{
    auto* widget = &c;
    while (widget->getParentComponent() != &page)
        widget = widget->getParentComponent();
    return *widget;
}

/** Gives the keys to every component inside `root` that would take them,
    in turn, and expects each to draw that it has them. Returns how many of
    them were number boxes. */
int expectEveryKeyTakerShowsIt (juce::Component& root)
{
    std::vector<juce::Component*> takers;
    collectKeyTakers (root, takers);

    int boxes = 0;
    for (auto* taker : takers)
    {
        const auto area = widgetOf (root, *taker).getBounds();
        const auto without = root.createComponentSnapshot (area);
        taker->grabKeyboardFocus();
        EXPECT_TRUE (taker->hasKeyboardFocus (false)) << describe (*taker) << " wants the keys but did not get them";
        EXPECT_FALSE (samePixels (root.createComponentSnapshot (area), without)) << describe (*taker) << " has the keys and shows nothing";
        taker->giveAwayKeyboardFocus();
        boxes += numberBoxOf (taker) != nullptr ? 1 : 0;
    }
    return boxes;
}

int showingNumberBoxes (LCDDisplayComp& page)
{
    int boxes = 0;
    for (auto* widget : widgetsOf<LCDDisplayNumberBox> (page))
        boxes += widget->isShowing() ? 1 : 0;
    return boxes;
}
} // namespace

// A box under the pointer takes the keys and shows it; a click on a box that
// its switched-off section darkens leaves no box listening to them, and a box
// whose section goes off under it lets go of them.
TEST_F (MasterPageInAWindow, ArrowKeysChangeOnlyABoxThatShowsItHasTheFocus)
{
    auto& vibratoDelay = box ({ 11, 94, 84, 24 });
    auto& unisonDelay = box ({ 911, 150, 84, 24 });
    setParameter ("Unison Enabled", 0.0f);
    const auto unfocusedEdge = topEdgeOf (vibratoDelay);

    moveOnto (vibratoDelay);
    ASSERT_TRUE (vibratoDelay.hasKeyboardFocus (true)) << "a box under the pointer takes the keys";
    EXPECT_NE (topEdgeOf (vibratoDelay), unfocusedEdge) << "and shows it";
    keepPicture (page, "master-page-box-under-the-pointer.png");
    const auto vibratoBefore = vibratoDelay.getValue(), unisonBefore = unisonDelay.getValue();

    click (unisonDelay);
    EXPECT_FALSE (aNumberBoxHasTheFocus()) << "a click on the darkened box left a box listening";
    EXPECT_EQ (topEdgeOf (vibratoDelay), unfocusedEdge) << "the box no longer shows the focus";
    keepPicture (page, "master-page-after-a-click-on-a-darkened-box.png");
    pressUp();
    EXPECT_EQ (vibratoDelay.getValue(), vibratoBefore) << "the key changed the vibrato delay";
    EXPECT_EQ (unisonDelay.getValue(), unisonBefore) << "the key changed the darkened box";

    // A box that has the keys when its section goes off.
    setParameter ("Unison Enabled", 1.0f);
    moveOnto (unisonDelay);
    ASSERT_TRUE (unisonDelay.hasKeyboardFocus (true));
    setParameter ("Unison Enabled", 0.0f);
    deliverPending();
    EXPECT_FALSE (aNumberBoxHasTheFocus()) << "the darkened box kept the keys";
    pressUp();
    EXPECT_EQ (unisonDelay.getValue(), unisonBefore) << "the key changed the darkened box";
}

// Every control of every page that can take the keys draws that it has
// them, as a number box frames itself: the player sees what the keys will
// change. The drop-down boxes and switches, which would draw nothing, never
// take them.
TEST_F (PageFixture, EveryControlOfEveryPageThatTakesTheKeysShowsItHasThem)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    for (const auto& [id, parameter] : processor.parametersById)
        if (id.endsWith (" Enabled"))
            setParameter (id, 1.0f); // no cover hides a control

    for (const juce::String pageName : { "Amp1", "Amp2", "Filter1", "Filter2", "Osc1", "Osc2", "LFO1", "Master" })
    {
        SCOPED_TRACE (pageName.toStdString());
        auto page = makePage (pageName, processor);
        layOut (*page, 1.0f);
        testsupport::showOnDesktop (*page);
        ASSERT_TRUE (activateWindowWithoutKeys (*page)) << "the window never became the active one";

        EXPECT_EQ (expectEveryKeyTakerShowsIt (*page), showingNumberBoxes (*page)) << "every number box takes the keys (its value field does)";
    }
}

// The same on the panel around the display: of its own controls none takes
// the keys (its switches and the on-screen keyboard would show nothing),
// only the boxes of the page it shows do.
TEST_F (PanelFixture, NoControlOfThePanelTakesTheKeysUnseen)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    testsupport::showOnDesktop (*panel);
    ASSERT_TRUE (activateWindowWithoutKeys (*panel)) << "the window never became the active one";
    auto* page = visiblePage();
    ASSERT_NE (page, nullptr);

    EXPECT_EQ (expectEveryKeyTakerShowsIt (*panel), showingNumberBoxes (*page)) << "only the shown page's boxes take the keys";
    panel->removeFromDesktop();
}
