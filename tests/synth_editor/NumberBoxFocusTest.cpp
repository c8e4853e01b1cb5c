// Which number box the arrow keys change: the page in a window of its own,
// with the pointer and the keys handed to that window as the display hands
// them over.

#include "PageFixture.h"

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
        ASSERT_TRUE (awaitActivation (page)) << "the display never made the window the active one";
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

bool aNumberBoxHasTheFocus()
{
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<NumberBoxComp*> (c) != nullptr)
            return true;
    return false;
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
