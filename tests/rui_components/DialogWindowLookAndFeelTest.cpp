/*
 * Pins down how the dialog look-and-feel lays out and paints a document window. Title-bar buttons
 * sit at fixed offsets from the title bar's right edge. Only the close, minimise and maximise
 * types become picture buttons built from skin files. The body is one fill colour with rounded top
 * corners, and a separator line appears only once the title bar is tall enough. Most tests call
 * the look-and-feel's methods directly on a window that is never shown. The snapshot test builds a
 * full Dialog and checks that its close button was rebuilt as a picture button through the
 * look-and-feel installed after construction.
 */
#include "SkinFixture.h"
#include "WidgetSnapshot.h"

#include "rui_components/KRDialogWindowLookAndFeel.h"
#include "rui_components/KRImageButton.h"
#include "rui_components/TitleBarParts.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
// Exact colour every body probe is compared against, so probed points must show the fill
// unblended.
const juce::Colour body (KRDialogWindowLookAndFeel::bodyColour);

// Counts as reddish only when red beats green by more than 100, e.g. (255, 0, 0) does; the tests
// expect none anywhere in a drawn window.
const auto isReddish = [] (juce::Colour c) { return c.getAlpha() > 0 && c.getRed() > c.getGreen() + 100; };

/** A dialog as the editor opens one: close button only, 32-pixel title
    bar, this look-and-feel installed after creation. Not on the desktop. */
struct Dialog
{
    // Steps follow the order described above: custom title bar first, then the look-and-feel, then
    // the 32-pixel title bar and the bounds.
    Dialog()
    {
        window.setUsingNativeTitleBar (false);
        window.setLookAndFeel (&laf);
        window.setTitleBarHeight (32);
        // With the 1-pixel border this gives r = 1 + 400 = 401, so the close button lands at 381,
        // the offset -20 from the button table.
        window.setBounds (0, 0, 402, 232); // title bar (1, 1, 400, 32) inside the 1-pixel border
    }

    // Detaches the look-and-feel before either member is torn down, so the window is never left
    // pointing at it.
    ~Dialog() { window.setLookAndFeel (nullptr); }

    KRDialogWindowLookAndFeel laf;
    // Only the close button is requested, and the final false keeps the window off the desktop.
    juce::DocumentWindow window { "Save New Preset", juce::Colours::black, juce::DocumentWindow::closeButton, false };
};
}

TEST (KRDialogWindowLookAndFeel, ButtonsGoToTheRightOfTheTitleBar)
{
    KRDialogWindowLookAndFeel laf;
    juce::DocumentWindow window ("w", juce::Colours::black, 0, false);
    juce::TextButton minimise, maximise, close;

    // One row per button combination; a zero offset marks a button that is absent and never
    // checked.
    const struct
    {
        const char* which;
        bool hasMinimise, hasMaximise, hasClose;
        int minimiseX, maximiseX, closeX; // relative to r = titleBarX + titleBarW
    } cases[] = {
        { "all three", true, true, true, -48, -36, -20 },
        { "close only", false, false, true, 0, 0, -20 },
        { "maximise and minimise", true, true, false, -36, -24, 0 },
        { "minimise and close", true, false, true, -36, 0, -20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.which);
        // Worked example for "all three": minimise at 401 - 48 = 353, maximise at 365, close at
        // 381. Minimise and maximise touch, while close sits 4 pixels clear of its neighbour.
        const int titleBarX = 1, titleBarW = 400, r = titleBarX + titleBarW;
        laf.positionDocumentWindowButtons (window, titleBarX, 1, titleBarW, 32,
                                           c.hasMinimise ? &minimise : nullptr, c.hasMaximise ? &maximise : nullptr,
                                           c.hasClose ? &close : nullptr, true); // "on the left" is ignored
        // Absent buttons are passed as null, so only the present ones are checked, each 12 x 12 at
        // y = 10.
        if (c.hasMinimise)
        {
            EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (r + c.minimiseX, 10, 12, 12));
        }
        if (c.hasMaximise)
        {
            EXPECT_EQ (maximise.getBounds(), juce::Rectangle<int> (r + c.maximiseX, 10, 12, 12));
        }
        if (c.hasClose)
        {
            EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (r + c.closeX, 10, 12, 12));
        }
    }
}

TEST (KRDialogWindowLookAndFeel, ButtonsArePictureButtonsForTheThreeKnownTypesOnly)
{
    SkinFixture skin;
    // Solid 24 x 24 pictures let any pixel, here (5, 5), tell which file fed which button state.
    skin.writePicture ("Images/TitleBar/New/close_icon.png", 24, 24, juce::Colours::red);
    skin.writePicture ("Images/TitleBar/New/close_hover_icon.png", 24, 24, juce::Colours::green);
    KRDialogWindowLookAndFeel laf;

    // Only the single flags minimise (1), maximise (2) and close (4) make a button; 0, the
    // combined mask 3 and the unknown 8 give null.
    for (int type : { 0, 3, 8 })
        EXPECT_EQ (laf.createDocumentWindowButton (type), nullptr) << type;

    std::unique_ptr<juce::Button> close (laf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    auto* picture = dynamic_cast<KRImageButton*> (close.get());
    ASSERT_NE (picture, nullptr);
    EXPECT_TRUE (picture->getName().isEmpty());
    EXPECT_EQ (picture->getNormalImage().getPixelAt (5, 5), juce::Colours::red);
    EXPECT_EQ (picture->getOverImage().getPixelAt (5, 5), juce::Colours::green);
    // The pressed state shows the hover picture.
    EXPECT_EQ (picture->getDownImage().getPixelAt (5, 5), juce::Colours::green);
    EXPECT_FALSE (picture->getDownImage() == picture->getOverImage()) << "the pressed picture is a copy of its own";

    // pictures that are not there: an empty but working button
    std::unique_ptr<juce::Button> minimise (laf.createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
    ASSERT_NE (dynamic_cast<KRImageButton*> (minimise.get()), nullptr);
    // Missing files still give a picture button, just with an invalid normal image rather than
    // null.
    EXPECT_FALSE (dynamic_cast<KRImageButton*> (minimise.get())->getNormalImage().isValid());
}

TEST (KRDialogWindowLookAndFeel, BodyIsGreyWithRoundedTopCornersEvenFullScreen)
{
    KRDialogWindowLookAndFeel laf;
    // The window has no buttons and only serves as the argument the fill method takes.
    juce::DocumentWindow window ("w", juce::Colours::black, 0, false);

    // A full-screen window gets only the background fill, no border over it.
    const auto shot = drawingArtefact ("dialog-background-alone", 200, 100, 1, juce::Colours::transparentBlack,
                                       [&] (juce::Graphics& g) { laf.fillResizableWindowBackground (g, 200, 100, {}, window); });
    // A reddish count of zero shows that nothing was drawn over the plain fill.
    EXPECT_EQ (countPixels (shot, 1, shot.getBounds(), isReddish), 0);
    EXPECT_EQ (shot.getPixelAt (100, 50), body);
    EXPECT_EQ (shot.getPixelAt (0, 0).getAlpha(), 0) << "rounded top corner";
    EXPECT_EQ (shot.getPixelAt (0, 99), body) << "square bottom corner";
}

TEST (KRDialogWindowLookAndFeel, ShortTitleBarHasNoSeparator)
{
    Dialog dialog;

    // Heights 10 and 11 bracket the threshold; at both, height / 2 is 5, so each probe reads (370,
    // 5).
    for (auto [height, separator] : { std::pair { 10, false }, std::pair { 11, true } })
    {
        const auto shot = drawingArtefact ("dialog-title-" + juce::String (height), 400, height, 1, juce::Colours::transparentBlack,
                                           [&] (juce::Graphics& g) { dialog.laf.drawDocumentWindowTitleBar (dialog.window, g, 400, height, 0, 400, nullptr, true); });
        EXPECT_EQ (shot.getPixelAt (370, height / 2) == juce::Colour (KRDialogWindowLookAndFeel::separatorColour), separator) << height;
    }
}

TEST (KRDialogWindowLookAndFeel, SnapshotOfASaveDialog)
{
    SkinFixture skin;
    // Real title-bar pictures are copied into the fixture skin before the Dialog exists, because
    // the buttons read their files when they are made.
    const auto staged = juce::File (VELMORA_TEST_RESOURCES_DIR).getChildFile ("Images/TitleBar/New");
    ASSERT_TRUE (staged.isDirectory()) << "the skin painter stages the title-bar pictures";
    staged.copyDirectoryTo (skin.root().getChildFile ("Images/TitleBar/New"));

    Dialog dialog;
    auto* close = dialog.window.getCloseButton();
    ASSERT_NE (dynamic_cast<KRImageButton*> (close), nullptr) << "buttons are rebuilt through the new look-and-feel";
    // 1 + 380 is r - 20 with r = 401, matching the close-only row of the button table.
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (1 + 380, 10, 12, 12));

    const auto isTitleText = [] (juce::Colour c) { return c.getBrightness() > 0.7f; };

    // probe and countPixels take window coordinates, so thresholds scale by scale squared, e.g.
    // more than 40 title pixels at 1x means more than 160 at 2x.
    for (int scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        const auto shot = snapshotArtefact (dialog.window, "dialog-window", scale);

        EXPECT_EQ (countPixels (shot, scale, dialog.window.getLocalBounds(), isReddish), 0);
        EXPECT_EQ (probe (shot, scale, 200, 150), body);
        EXPECT_NE (probe (shot, scale, 0, 0), body) << "rounded top-left corner";
        EXPECT_EQ (probe (shot, scale, 0, 231), body) << "square bottom corner";
        // y = 17 is the middle of the title bar that spans y 1 to 33.
        EXPECT_EQ (probe (shot, scale, 1 + 370, 17), juce::Colour (KRDialogWindowLookAndFeel::separatorColour));
        // The title must fall within x 17 to 167, and the band from 201 to 361 must hold no bright
        // pixel.
        EXPECT_GT (countPixels (shot, scale, { 1 + 16, 1, 150, 32 }, isTitleText), 40 * scale * scale) << "white title at the left";
        EXPECT_EQ (countPixels (shot, scale, { 1 + 200, 1, 160, 32 }, isTitleText), 0) << "left-aligned, nothing further right";
        // The close area must differ from the body in more than 10 pixels per scale squared,
        // proving the copied picture was drawn.
        EXPECT_GT (countPixels (shot, scale, { 381, 10, 12, 12 }, [] (juce::Colour c) { return c != body; }), 10 * scale * scale)
            << "close picture";
    }
}

TEST (TitleBarParts, CornerGripDrawsLightLinesWithDarkTwins)
{
    const auto shot = drawingArtefact ("corner-grip", 20, 20, 1, juce::Colours::transparentBlack,
                                       [] (juce::Graphics& g) { rui_components::titlebar::drawCornerGrip (g, 20, 20); });
    // Each dark twin overlaps its light line a little, so no pixel is pure light grey.
    const auto onLightLine = shot.getPixelAt (10, 10);
    // The accepted red range 0xa1 to 0xd3 covers the light line as shaded by its overlapping dark
    // twin.
    EXPECT_TRUE (onLightLine.getAlpha() == 255 && onLightLine.getRed() > 0xa0 && onLightLine.getRed() <= 0xd3) << "on the first light line";
    EXPECT_GT (countPixels (shot, 1, shot.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 200 && c.getRed() < 0x70; }), 10)
        << "dark twins";
    // (2, 2) lies in the top-left half, which the grip leaves transparent.
    EXPECT_EQ (shot.getPixelAt (2, 2).getAlpha(), 0) << "the grip stays in the bottom-right half";
}

TEST (TitleBarParts, PictureButtonsReadTheirPicturesAfreshNotFromTheImageCache)
{
    SkinFixture skin;
    const juce::String normal ("Images/TitleBar/afresh-default.png"), hover ("Images/TitleBar/afresh-hover.png");
    // The first button stays, as a window's would while the next one is made.
    std::vector<std::unique_ptr<KRImageButton>> buttons;

    // The same two paths are rewritten red, then blue. The second button must still show blue
    // while the first, made from the red files, is alive; a picture served from a cache keyed by
    // path would stay red.
    for (const auto colour : { juce::Colours::red, juce::Colours::blue })
    {
        SCOPED_TRACE (colour.toString());
        skin.writePicture (normal, 12, 12, colour);
        skin.writePicture (hover, 12, 12, colour);

        buttons.emplace_back (rui_components::titlebar::makePictureButton (normal, hover));
        EXPECT_EQ (buttons.back()->getNormalImage().getPixelAt (5, 5), colour);
        EXPECT_EQ (buttons.back()->getOverImage().getPixelAt (5, 5), colour);
    }
}
