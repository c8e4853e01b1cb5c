/*
 * Tests ResizableImageComponent, a control read from a layout document's uiControl entry that
 * places its design position and picture into a target area. resized turns the placement flags,
 * sourceArea and targetArea into scale, scaledPosition and the choice of the 2x picture set.
 * getRescaledImage sizes the current picture from that scale, and click handling follows the
 * entry's attributes. controlAt builds a one-entry document for a control named c at a given
 * design position.
 */
#include "SkinFixture.h"

#include "rui_components/ResizableImageComponent.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
struct CountingListener : juce::ChangeListener
{
    // Change broadcasts arrive through JUCE's message loop, so count only rises while messages are
    // pumped.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

GuiXmlParser controlAt (float x, float y, const juce::String& extra = {})
{
    return parserFor ("<mainNode><uiControl name=\"c\" x=\"" + juce::String (x) + "\" y=\"" + juce::String (y)
                      + "\" " + extra + "/></mainNode>");
}
}

TEST (ResizableImageComponent, PlacesItsDesignPositionIntoTheTargetArea)
{
    struct Case
    {
        const char* what;
        int flags;
        juce::Rectangle<float> target;
        juce::Point<float> expectedScale, expectedPosition;
        bool expected2x;
    };

    // The source is 1000 x 500 and the design position is (100, 40). For the wider target the
    // scale is 1 and the image is centred with (1500 - 1000) / 2 = 250 to spare, so x = 350. At
    // half size, offset (10, 20): 10 + 0.5 * 100 = 60 and 20 + 0.5 * 40 = 40. In these cases
    // uses2x is expected exactly when the target is wider than the 1000-pixel source.
    const Case cases[] = {
        { "wider target: centred, not enlarged", 36, { 0, 0, 1500, 500 }, { 1.0f, 1.0f }, { 350.0f, 40.0f }, true },
        { "half size, offset", 36, { 10, 20, 500, 250 }, { 0.5f, 0.5f }, { 60.0f, 40.0f }, false },
        { "stretched to fit", juce::RectanglePlacement::stretchToFit, { 0, 0, 2000, 250 }, { 2.0f, 0.5f }, { 200.0f, 20.0f }, true },
        {
            "fill, left and top",
            juce::RectanglePlacement::fillDestination | juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop,
            { 0, 0, 1500, 500 },
            { 1.5f, 1.5f },
            { 150.0f, 60.0f },
            true,
        },
        {
            "right and bottom",
            juce::RectanglePlacement::xRight | juce::RectanglePlacement::yBottom,
            { 0, 0, 1500, 1000 },
            { 1.5f, 1.5f },
            { 150.0f, 60.0f + 250.0f },
            true,
        },
        {
            "only reduce",
            juce::RectanglePlacement::onlyReduceInSize | juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop,
            { 0, 0, 3000, 1500 },
            { 1.0f, 1.0f },
            { 100.0f, 40.0f },
            true,
        },
        {
            "only increase",
            juce::RectanglePlacement::onlyIncreaseInSize | juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop,
            { 0, 0, 500, 250 },
            { 1.0f, 1.0f },
            { 100.0f, 40.0f },
            false,
        },
    };

    // Fill takes the larger ratio, 1500 / 1000 = 1.5, placing (100, 40) at (150, 60). Right and
    // bottom also fits at 1.5, but the 750-high result sits at the bottom of a 1000-high target,
    // 250 lower.
    auto parser = controlAt (100, 40);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ResizableImageComponent control ("c", parser, nullptr);
        // Fields are set directly and resized is called by hand, so no parent or real bounds are
        // needed.
        control.placement = c.flags;
        control.sourceArea = { 0, 0, 1000, 500 };
        control.targetArea = c.target;
        control.resized();

        EXPECT_FLOAT_EQ (control.scale.x, c.expectedScale.x);
        EXPECT_FLOAT_EQ (control.scale.y, c.expectedScale.y);
        EXPECT_FLOAT_EQ (control.scaledPosition.x, c.expectedPosition.x);
        EXPECT_FLOAT_EQ (control.scaledPosition.y, c.expectedPosition.y);
        EXPECT_EQ (control.uses2x, c.expected2x);
    }
}

TEST (ResizableImageComponent, AnEmptyAreaLeavesScaleAndPositionButStillChoosesTheSet)
{
    auto parser = controlAt (100, 40);
    ResizableImageComponent control ("c", parser, nullptr);
    // With a zero-width source no scale can be taken, so scale and position are expected to stay
    // at 1 and the design position. The 1500-wide target still selects the 2x set.
    control.sourceArea = { 0, 0, 0, 500 };
    control.targetArea = { 0, 0, 1500, 500 };
    control.resized();

    EXPECT_EQ (control.scale, juce::Point<float> (1.0f, 1.0f));
    EXPECT_EQ (control.scaledPosition, juce::Point<float> (100.0f, 40.0f));
    EXPECT_TRUE (control.uses2x);
}

TEST (ResizableImageComponent, FloatBoundsAreEnclosedByTheIntegerBounds)
{
    auto parser = controlAt (0, 0);
    ResizableImageComponent control ("c", parser, nullptr);
    control.setFloatBounds (10.4f, 20.6f, 30.2f, 40.1f);

    // The integer bounds enclose the float rectangle. The right edge 10.4 + 30.2 = 40.6 rounds up
    // to 41 and the bottom 20.6 + 40.1 = 60.7 up to 61, giving 31 x 41 from (10, 20). The exact
    // rectangle is kept in floatBounds.
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (10, 20, 31, 41));
    EXPECT_EQ (control.floatBounds, juce::Rectangle<float> (10.4f, 20.6f, 30.2f, 40.1f));
}

TEST (ResizableImageComponent, RescalesItsPictureToSizeOverDTimesScale)
{
    auto parser = controlAt (0, 0);
    ResizableImageComponent control ("c", parser, nullptr);
    control.currentImage = juce::Image (juce::Image::ARGB, 200, 100, true);

    control.uses2x = true;
    control.scale = { 1.5f, 1.5f };
    // The picture is halved when it belongs to the 2x set, then multiplied by the scale: 200 x 1.5
    // / 2 = 150 by 75. At 1x, 200 x 0.5 = 100 by 50.
    EXPECT_EQ (control.getRescaledImage().getBounds(), juce::Rectangle<int> (0, 0, 150, 75));

    control.uses2x = false;
    control.scale = { 0.5f, 0.5f };
    EXPECT_EQ (control.getRescaledImage().getBounds(), juce::Rectangle<int> (0, 0, 100, 50));

    // At this scale the picture would be 0.2 by 0.1 pixels.
    control.scale = { 0.001f, 0.001f };
    EXPECT_FALSE (control.getRescaledImage().isValid()) << "a picture shrunk to nothing is not resampled";

    control.currentImage = {};
    control.scale = { 1.0f, 1.0f };
    EXPECT_FALSE (control.getRescaledImage().isValid());
}

TEST (ResizableImageComponent, ALeftClickBroadcastsAChangeAndARightClickDoesNot)
{
    auto parser = controlAt (0, 0);
    ResizableImageComponent control ("c", parser, nullptr);
    CountingListener listener;
    control.addChangeListener (&listener);

    // The event's source is ownedFader. Pumping with a predicate that never holds waits the full
    // 50 ms, giving any broadcast time to arrive.
    control.mouseDown (mouseEventAt (control.ownedFader, {}, juce::ModifierKeys::rightButtonModifier));
    pumpUntil ([] { return false; }, 50);
    EXPECT_EQ (listener.count, 0);

    control.mouseDown (mouseEventAt (control.ownedFader, {}));
    // The left click is checked by pumping until the count reaches one, since the broadcast is not
    // delivered synchronously.
    EXPECT_TRUE (pumpUntil ([&] { return listener.count == 1; }, 1000));

    control.removeChangeListener (&listener);
}

TEST (ResizableImageComponent, TakesClicksOnlyWhenItsEntryAllowsThem)
{
    // allowMouseClicks="no" on the entry turns off interception for both the control and its
    // children; without the attribute both stay on.
    auto refusing = controlAt (0, 0, "allowMouseClicks=\"no\"");
    ResizableImageComponent control ("c", refusing, nullptr);
    bool self = true, children = true;
    control.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    auto allowing = controlAt (0, 0);
    ResizableImageComponent other ("c", allowing, nullptr);
    other.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);
}

TEST (ResizableImageComponent, ReadsItsEntryAndAPictureFileNamedThere)
{
    SkinFixture skin;
    skin.writePicture ("Images/plain.png", 30, 20, juce::Colours::red);
    auto parser = parserFor ("<mainNode><uiControl name=\"c\" x=\"5\" y=\"6\" param=\"Osc1 Level\" style=\"imageComponent\" "
                             "image=\"Images/plain.png\"/></mainNode>");
    ResizableImageComponent control ("c", parser, nullptr);

    // style and paramName come from the entry's attributes, and the picture named by image is
    // loaded from the skin at construction, 30 pixels wide.
    EXPECT_EQ (control.style, 5);
    EXPECT_EQ (control.paramName, "Osc1 Level");
    EXPECT_EQ (control.controlName, "c");
    EXPECT_EQ (control.designPosition, juce::Point<float> (5.0f, 6.0f));
    EXPECT_EQ (control.currentImage.getWidth(), 30);

    // A control whose name matches no entry in the document gets empty names and no picture.
    ResizableImageComponent unnamed ("c_Overlay", parser, nullptr);
    EXPECT_TRUE (unnamed.controlName.isEmpty());
    EXPECT_TRUE (unnamed.paramName.isEmpty());
    EXPECT_FALSE (unnamed.currentImage.isValid());
}
