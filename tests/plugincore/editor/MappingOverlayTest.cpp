/*
 * Tests the mapping overlays. ExtendedUIOverlayComp paints according to its mapping state,
 * MappingMarks adds a glow to an assigned skinned control or display widget, and a left release
 * posts a change message. ExtendedCompMappingManager is the shared registry that lists overlays
 * and loses them again when they are destroyed. The fixture deletes the registry after each test
 * if nothing is registered, so every test starts from a fresh one. Overlays are rendered off
 * screen through paintEntireComponent, so any component effect shows in the pixels read back.
 */
#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "plugincore/editor/MappingMarks.h"
#include "rui_components/GuiXmlParser.h"
#include "rui_components/ResizableImageOverlayComp.h"
#include "support/MouseEvents.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

namespace
{
// Counts change callbacks so a test can tell whether a message has arrived yet, and how many
// times.
struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

/** The overlay painted as its parent paints it: with its component effect. */
juce::Image painted (juce::Component& overlay)
{
    // A cleared ARGB image the size of the overlay: pixels the overlay leaves alone stay
    // transparent, so their alpha can be read directly.
    juce::Image image (juce::Image::ARGB, overlay.getWidth(), overlay.getHeight(), true);
    juce::Graphics g (image);
    // paintEntireComponent runs the component's effect as well as its paint, unlike a bare paint
    // call. The true argument ignores the component's own alpha level.
    overlay.paintEntireComponent (g, true);
    return image;
}

juce::Colour centreOf (ExtendedUIOverlayComp& overlay)
{
    // (20, 10) is the centre of the 40 by 20 bounds that every overlay here is given.
    return painted (overlay).getPixelAt (20, 10);
}

/** Each test starts and ends without a registry. */
struct MappingOverlays : ::testing::Test
{
    ~MappingOverlays() override { ExtendedCompMappingManager::deleteInstanceIfUnused(); }
};
} // namespace

TEST_F (MappingOverlays, AnInactiveOverlayPaintsNothingEvenWhenVisibleAndAnAssignedOneATranslucentFill)
{
    ExtendedUIOverlayComp overlay;
    overlay.setBounds (0, 0, 40, 20);
    overlay.setVisible (true);

    // A fresh overlay starts in state 0 and lets every click through to the widget below it.
    EXPECT_EQ (overlay.mappingState, 0);
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "clicks reach the widget until a mapping mode";
    EXPECT_TRUE (centreOf (overlay).isTransparent());

    // In the assigned state the fill's alpha is 0x33, which is 51 of 255.
    overlay.mappingState = 4;
    EXPECT_EQ (centreOf (overlay).getAlpha(), 0x33);
}

TEST_F (MappingOverlays, BothKindsPaintTheirPlainLookAndTheGlowOfAnAssignedOne)
{
    GuiXmlParser layout;
    layout.parseDocument ("<mainNode><uiControl name=\"knob\" style=\"imageSlider\"/></mainNode>");
    ResizableImageOverlayComp control ("knob_Overlay", layout, nullptr);
    ExtendedUIOverlayComp widget;

    // Pairs a label for failure messages with the marking call. It is indexed alongside
    // components, so one loop checks both kinds of overlay.
    const std::pair<const char*, std::function<void (bool)>> overlays[] = {
        { "a skinned control's", [&] (bool assigned) { MappingMarks::markControlOverlay (control, assigned); } },
        { "a display widget's", [&] (bool assigned) { MappingMarks::markWidgetOverlay (widget, assigned); } },
    };
    juce::Component* const components[] = { &control, &widget };

    for (size_t i = 0; i < std::size (overlays); ++i)
    {
        const auto& [what, mark] = overlays[i];
        auto& overlay = *components[i];
        overlay.setBounds (0, 0, 40, 20);
        overlay.setVisible (true);

        // Unmarked, neither kind has an effect, and only the plain translucent fill shows.
        mark (false);
        EXPECT_EQ (overlay.getComponentEffect(), nullptr) << what;
        const auto plain = painted (overlay);
        EXPECT_EQ (plain.getPixelAt (20, 10).getAlpha(), 0x33) << what;

        // The glow blurs the painted overlay into a halo under it, over the
        // whole area: the edges included, where the blur reaches past the picture.
        mark (true);
        EXPECT_NE (overlay.getComponentEffect(), nullptr) << what;
        const auto glowing = painted (overlay);
        EXPECT_GT (glowing.getPixelAt (20, 10).getAlpha(), 0x33) << what;
        EXPECT_GT (glowing.getPixelAt (0, 0).getAlpha(), 0) << what;
        EXPECT_GT (glowing.getPixelAt (39, 19).getAlpha(), 0) << what;
    }
}

TEST_F (MappingOverlays, ALeftReleaseSendsOneAsynchronousChangeMessageAndARightReleaseNone)
{
    ExtendedUIOverlayComp overlay;
    CountingListener listener;
    overlay.addChangeListener (&listener);

    // A right release is ignored and a left one only posts the message, so the count stays 0 until
    // pending messages are delivered.
    overlay.mouseUp (testsupport::mouseEventAt (overlay, {}, juce::ModifierKeys::rightButtonModifier));
    overlay.mouseUp (testsupport::mouseEventAt (overlay, {}));
    EXPECT_EQ (listener.count, 0) << "delivered later, on the message loop";

    testsupport::deliverPending();
    EXPECT_EQ (listener.count, 1);
    overlay.removeChangeListener (&listener);
}

TEST_F (MappingOverlays, TheRegistryHoldsEachOverlayOnceAndNothingThatIsNoOverlay)
{
    auto& manager = ExtendedCompMappingManager::getInstance();
    ExtendedUIOverlayComp first, second;
    juce::ChangeBroadcaster stranger;

    // Repeated adds, a broadcaster that is not an overlay, and null all leave one entry per
    // overlay. The reference count of 2 follows the two distinct overlays, not the number of
    // calls.
    manager.addCompToTheList (&first);
    manager.addCompToTheList (&first);
    manager.addCompToTheList (&stranger);
    manager.addCompToTheList (nullptr);
    manager.addCompToTheList (&second);
    manager.addCompToTheMappedList (&second);
    manager.addCompToTheMappedList (&second);
    manager.addCompToTheMappedList (&stranger);

    EXPECT_EQ (manager.overlayList, juce::Array<ExtendedUIOverlayComp*> ({ &first, &second }));
    EXPECT_EQ (manager.mappedList, juce::Array<ExtendedUIOverlayComp*> ({ &second }));
    EXPECT_EQ (ExtendedCompMappingManager::_referenceCount, 2);
}

TEST_F (MappingOverlays, ClosingAnEditorAndOpeningANewOneLeavesNoDanglingOverlay)
{
    // An editor's display pages register their overlays; the editor goes.
    {
        // The overlays are owned inside this block, so they are destroyed at its closing brace.
        // That destruction must remove them from both lists.
        std::vector<std::unique_ptr<ExtendedUIOverlayComp>> pages;

        for (int i = 0; i < 3; ++i)
        {
            pages.push_back (std::make_unique<ExtendedUIOverlayComp>());
            ExtendedCompMappingManager::getInstance().addCompToTheList (pages.back().get());
        }

        ExtendedCompMappingManager::getInstance().addCompToTheMappedList (pages[1].get());
    }

    // The registry outlives the overlays: their destruction only empties it, and deleting the
    // instance is a separate step.
    ASSERT_NE (ExtendedCompMappingManager::getInstanceIfExists(), nullptr);
    EXPECT_TRUE (ExtendedCompMappingManager::getInstance().overlayList.isEmpty());
    EXPECT_TRUE (ExtendedCompMappingManager::getInstance().mappedList.isEmpty());
    EXPECT_EQ (ExtendedCompMappingManager::_referenceCount, 0);

    // With nothing registered and the count at 0, the instance is deleted, and the next
    // getInstance builds a new one.
    ExtendedCompMappingManager::deleteInstanceIfUnused();
    EXPECT_EQ (ExtendedCompMappingManager::getInstanceIfExists(), nullptr);

    // The next editor starts from a fresh registry holding only its own.
    ExtendedUIOverlayComp reopened;
    ExtendedCompMappingManager::getInstance().addCompToTheList (&reopened);
    EXPECT_EQ (ExtendedCompMappingManager::getInstance().overlayList, juce::Array<ExtendedUIOverlayComp*> ({ &reopened }));

    // reopened is still registered here, so the instance stays. Once reopened goes out of scope,
    // the fixture's destructor can delete it.
    ExtendedCompMappingManager::deleteInstanceIfUnused();
    EXPECT_NE (ExtendedCompMappingManager::getInstanceIfExists(), nullptr) << "kept while an overlay is registered";
}
