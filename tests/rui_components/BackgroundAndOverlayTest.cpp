/*
 * Tests two skin components built from a parsed document. The background holder needs both its 1x
 * and 2x picture files, takes its bounds from the pictures' sizes without decoding them, and keeps
 * only the set for its current scale. The mapping overlay frames its target control, ignores the
 * mouse and thickens its outline by state. Each test builds its own parser from
 * backgroundDocument, writes pictures through SkinFixture and lays components out with place.
 */
#include "SkinFixture.h"

#include "rui_components/LazyPicture.h"
#include "rui_components/ResizableImageBackgroundComp.h"
#include "rui_components/ResizableImageOverlayComp.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
// The panel is designed at (126, 476) with a 1x picture and a 2x path. The knob and button entries
// give the overlay one target of each style.
const juce::String backgroundDocument =
    "<mainNode><uiControl name=\"panel\" x=\"126\" y=\"476\" style=\"imageBgComponent\" "
    "image=\"Images/panel.png\" image2xPath=\"Images/panel_2x.png\"/>"
    "<uiControl name=\"knob\" style=\"imageSlider\"/><uiControl name=\"button\" style=\"imageButton\"/></mainNode>";
}

TEST (BackgroundHolder, HasPicturesOnlyWhenBothFilesExistAndDecodesOnlyTheSetInUse)
{
    SkinFixture skin;
    auto parser = parserFor (backgroundDocument);

    // With only the 1x file written, the holder lives in an inner scope so that a fresh one can be
    // built once the 2x file exists.
    skin.writePicture ("Images/panel.png", 100, 20, juce::Colours::red);
    {
        ResizableImageBackgroundComp holder ("panel", parser, nullptr);
        EXPECT_FALSE (holder.picture1x.isValid());
        EXPECT_FALSE (holder.picture2x.isValid());
        place (holder, designArea);
        EXPECT_FALSE (holder.currentImage.isValid());
        EXPECT_EQ (holder.getWidth(), 0) << "without pictures the holder's size reads as zero";
    }

    skin.writePicture ("Images/panel_2x.png", 200, 40, juce::Colours::green);
    ResizableImageBackgroundComp holder ("panel", parser, nullptr);
    place (holder, designArea);
    EXPECT_EQ (holder.picture1x.getWidth(), 100);
    // At the design area only the 1x set is decoded.
    EXPECT_FALSE (holder.picture2x.isValid());

    // The expected bounds elsewhere show this area is a scale of 1.5, wider than designed. The 2x
    // set takes over and the 1x set is released.
    place (holder, { 0, 0, 1500, 750 });
    EXPECT_EQ (holder.picture2x.getWidth(), 200);
    EXPECT_FALSE (holder.picture1x.isValid()) << "the set no longer shown is let go of";
}

TEST (BackgroundHolder, UsesThe2xPictureAtHalfItsSizeOnlyWhenShownWiderThanDesigned)
{
    SkinFixture skin;
    auto parser = parserFor (backgroundDocument);
    skin.writePicture ("Images/panel.png", 100, 20, juce::Colours::red);
    skin.writePicture ("Images/panel_2x.png", 200, 40, juce::Colours::green);
    ResizableImageBackgroundComp holder ("panel", parser, nullptr);

    place (holder, designArea);
    EXPECT_FALSE (holder.uses2x);
    EXPECT_EQ (holder.currentImage.getWidth(), 100);
    EXPECT_EQ (holder.displayedImage.getWidth(), 100);

    // The 2x picture of 200x40 is shown at half size times 1.5. That gives 200 / 2 * 1.5 = 150 by
    // 40 / 2 * 1.5 = 30, and the corner (126, 476) scales to (189, 714).
    place (holder, { 0, 0, 1500, 750 });
    EXPECT_TRUE (holder.uses2x);
    EXPECT_EQ (holder.currentImage.getWidth(), 200);
    EXPECT_EQ (holder.displayedImage.getWidth(), 150);
    EXPECT_EQ (holder.getBounds(), juce::Rectangle<int> (189, 714, 150, 30));
}

TEST (BackgroundHolder, IsPlacedByItsPicturesSizesWithoutDecodingThem)
{
    SkinFixture skin;
    auto parser = parserFor (backgroundDocument);
    skin.writePicture ("Images/panel.png", 100, 20, juce::Colours::red);
    skin.writePicture ("Images/panel_2x.png", 200, 40, juce::Colours::green);
    ResizableImageBackgroundComp holder ("panel", parser, nullptr);
    // Right after construction the current image is still a LazyPicture placeholder, not decoded
    // pixels.
    EXPECT_TRUE (LazyPicture::isPending (holder.currentImage));

    // Each pair is a target and the bounds expected there. The design area keeps the 1x picture's
    // 100x20 at (126, 476). 1500 wide gives the 2x-based 150x30 at (189, 714).
    for (const auto& [target, bounds] : { std::pair { designArea, juce::Rectangle<int> (126, 476, 100, 20) },
                                          std::pair { juce::Rectangle<float> (0, 0, 1500, 750), juce::Rectangle<int> (189, 714, 150, 30) } })
    {
        place (holder, target);
        EXPECT_EQ (holder.getBounds(), bounds);
        // Placing reads only the sizes, so both images stay pending after every placing.
        EXPECT_TRUE (LazyPicture::isPending (holder.currentImage));
        EXPECT_TRUE (LazyPicture::isPending (holder.displayedImage));
    }
}

TEST (MappingOverlay, FramesAKnobWithASquareAndAnythingElseWithARectangle)
{
    auto parser = parserFor (backgroundDocument);
    ResizableImageComponent knob ("knob", parser, nullptr);
    ResizableImageComponent button ("button", parser, nullptr);
    ResizableImageOverlayComp overlay ("knob_Overlay", parser, nullptr);

    // The knob's width and larger side, 33, gives a square of 33 * 1.2 = 39.6. It starts 3.3 left
    // of and above the knob's corner, at (6.7, 6.7), and the smallest enclosing integer rectangle
    // is (6, 6, 41, 41). The arguments are ignored while a target is set.
    knob.setBounds (10, 10, 33, 20);
    overlay.targetControl = &knob;
    overlay.setFloatBounds (1, 1, 1, 1);

    EXPECT_FALSE (overlay.drawAsRectangle);
    EXPECT_NEAR (overlay.floatBounds.getX(), 6.7f, 1e-4f);
    EXPECT_NEAR (overlay.floatBounds.getY(), 6.7f, 1e-4f);
    EXPECT_NEAR (overlay.floatBounds.getWidth(), 39.6f, 1e-4f);
    EXPECT_NEAR (overlay.floatBounds.getHeight(), 39.6f, 1e-4f);
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (6, 6, 41, 41));

    // A non-knob target gets a rectangle grown by a thousandth of each side on every edge. Here
    // 100 * 0.001 = 0.1 and 40 * 0.001 = 0.04, giving 100.2x40.08 from (-0.1, -0.04), enclosed by
    // (-1, -1, 102, 42).
    button.setBounds (0, 0, 100, 40);
    overlay.targetControl = &button;
    overlay.setFloatBounds (1, 1, 1, 1);

    EXPECT_TRUE (overlay.drawAsRectangle);
    EXPECT_NEAR (overlay.floatBounds.getX(), -0.1f, 1e-4f);
    EXPECT_NEAR (overlay.floatBounds.getY(), -0.04f, 1e-4f);
    EXPECT_NEAR (overlay.floatBounds.getWidth(), 100.2f, 1e-4f);
    EXPECT_NEAR (overlay.floatBounds.getHeight(), 40.08f, 1e-4f);
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (-1, -1, 102, 42));

    overlay.targetControl = nullptr;
    // The float arguments are enclosed outward: x 3.5 to 13.5 becomes x 3, width 11.
    overlay.setFloatBounds (3.5f, 4, 10, 10);
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (3, 4, 11, 10)) << "without a target the arguments are used";
}

TEST (MappingOverlay, NeverTakesClicksAndDrawsAThickerOutlineWhenAssigned)
{
    auto parser = parserFor (backgroundDocument);
    ResizableImageOverlayComp overlay ("button_Overlay", parser, nullptr);
    overlay.setBounds (0, 0, 20, 20);

    bool self = true, children = true;
    // Both flags start true, so reading them back false shows each was cleared.
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_EQ (overlay.mappingState, 1);
    EXPECT_EQ (overlay.getComponentEffect(), nullptr);

    // Renders the overlay and reads the alpha of one pixel on row 10, so outline thickness can be
    // measured column by column.
    const auto outlineAt = [&overlay] (int x) {
        const auto snapshot = overlay.createComponentSnapshot (overlay.getLocalBounds());
        return snapshot.getPixelAt (x, 10).getAlpha();
    };

    // In the starting state only column 0 is fully opaque. With mappingState at 4, column 1
    // becomes opaque too.
    EXPECT_EQ (outlineAt (0), 0xff);
    EXPECT_LT (outlineAt (1), 0xff);

    overlay.mappingState = 4;
    EXPECT_EQ (outlineAt (1), 0xff);
}
