// The browser's alert panel and dialog launcher, the search drop-down's
// stacked panes and the table header look.

#include "BrowserFixture.h"

#include "preset_handling/browser/AlertDialog.h"
#include "preset_handling/browser/KRTableListBoxLookAndFeel.h"
#include "preset_handling/browser/PopupMenuComponent.h"
#include "rui_components/LazyPicture.h"
#include "rui_components/KRFonts.h"

using namespace browsertest;

// The message label takes the top 113 of 165 pixels, and the buttons sit in one 26-pixel row at y
// = 113. Each button is as wide as its text, rounded up, plus 18. For example, with yes = 40 and
// cancel = 60, Yes starts at (322 - 40 - 60 - 20) / 2 = 101 and Cancel at 151.
TEST (AlertComponent, PlacesItsButtonsOnOneLineAboveTheBottomByButtonType)
{
    AlertComponent alert (AlertComponent::yesAndCancel, "Delete Preset...", "Sure?");
    alert.setSize (322, 165);

    const int yes = AlertComponent::buttonWidth (*alert.yesButton);
    const int cancel = AlertComponent::buttonWidth (*alert.cancelButton);
    EXPECT_EQ (yes, (int) std::ceil (alert.yesButton->font.getStringWidthFloat ("Yes")) + 18);

    EXPECT_EQ (alert.messageLabel->getBounds(), juce::Rectangle<int> (0, 0, 322, 113));
    EXPECT_EQ (alert.yesButton->getBounds(), juce::Rectangle<int> ((322 - yes - cancel - 20) / 2, 113, yes, 26));
    EXPECT_EQ (alert.cancelButton->getBounds(), juce::Rectangle<int> (alert.yesButton->getRight() + 10, 113, cancel, 26));

    // Changing `buttonTypes` does not lay out again by itself, so `resized` is called to rearrange
    // the buttons.
    alert.buttonTypes = AlertComponent::okAndCancel;
    alert.resized();
    const int ok = AlertComponent::buttonWidth (*alert.okButton);
    EXPECT_EQ (alert.okButton->getX(), (322 - ok - cancel - 10) / 2);
    EXPECT_EQ (alert.cancelButton->getX(), alert.okButton->getRight() + 10);

    alert.buttonTypes = AlertComponent::okOnly;
    alert.resized();
    // With OK alone the button is simply centred: its x is (322 - ok) / 2.
    EXPECT_EQ (alert.okButton->getX(), (322 - ok) / 2);

    // Buttons always show their orange.
    for (auto* b : { alert.okButton.get(), alert.cancelButton.get(), alert.yesButton.get() })
        EXPECT_TRUE (b->getToggleState());
}

// The editor makes its alert panels and the save form at the start, and
// shows them seldom: their background is decoded and rescaled only when one
// is first drawn, and then it is the picture rescaled as before.
TEST_F (BrowserTest, AnAlertsBackgroundIsDecodedAndRescaledWhenFirstDrawn)
{
    // The background is written into the scratch resources, where the alert reads it.
    const auto file = ScratchLibrary::resources().getChildFile ("Images/TitleBar/New/Modal_Dailog_bg.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // The gradient makes every pixel differ, so a wrong scaling or a different source would show
    // up in the comparison below.
    juce::Image source (juce::Image::ARGB, 520, 340, true);
    {
        juce::Graphics g (source);
        g.setGradientFill ({ juce::Colours::orange, 0.0f, 0.0f, juce::Colours::darkblue.withAlpha (0.5f), 520.0f, 340.0f, false });
        g.fillAll();
    }
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (source, out));
    }
    // The image cache is cleared of unused images, so the alert cannot be handed a picture already
    // loaded from an earlier file at this path.
    juce::ImageCache::releaseUnusedImages();

    AlertComponent alert (AlertComponent::okOnly, "Presets", "Not now");
    alert.setSize (322, 165);
    // `isPending` is true while the picture has not yet been decoded.
    EXPECT_TRUE (LazyPicture::isPending (alert.backgroundImage)) << "decoded before anything draws it";

    juce::Image shown (juce::Image::ARGB, 322, 165, true);
    {
        juce::Graphics g (shown);
        // Painting the alert once into an off-screen image is what makes it decode and rescale its
        // background.
        alert.paintEntireComponent (g, false);
    }
    EXPECT_FALSE (LazyPicture::isPending (alert.backgroundImage));

    // The expected picture is loaded from the same file and rescaled with high quality. Every
    // pixel must match exactly, with no tolerance.
    const auto expected = juce::ImageFileFormat::loadFrom (file).rescaled (322, 165, juce::Graphics::highResamplingQuality);
    ASSERT_EQ (alert.backgroundImage.getBounds(), expected.getBounds());
    int differing = 0;
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            differing += alert.backgroundImage.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

TEST_F (BrowserTest, TheDropDownStacksItsFourPanesTenPixelsApart)
{
    PopupMenuComponent menu (store.get());
    // With all four panes empty the height is 80: each pane takes 10, plus 10 of space before it,
    // so 4 × (10 + 10).
    EXPECT_EQ (menu.getRequiredHeight (300), 80) << "four empty panes";

    // Two owner options followed by a trailing separator; `updateButtonsUI` rebuilds the pane's
    // buttons from them, which makes it 55 high.
    menu.typePane().ownerOptions = "Pad|Bass|";
    menu.typePane().updateButtonsUI (false, {});
    const int typeHeight = menu.typePane().getRequiredHeight (300);
    EXPECT_EQ (typeHeight, 55);

    menu.setBounds (0, 0, 300, menu.getRequiredHeight (300));
    // The panes are spaced 10 before each one and none after the last. The first starts at 10 and
    // ends at 65; the second starts at 75, the third at 95 and the fourth at 115. The total height
    // is 115 + 10 = 125.
    EXPECT_EQ (menu.getHeight(), 10 + 55 + 3 * (10 + 10)) << "an empty pane takes 10";
    EXPECT_EQ (menu.filterPanes[0]->getBounds(), juce::Rectangle<int> (0, 10, 300, 55));
    EXPECT_EQ (menu.filterPanes[1]->getY(), 75);
    EXPECT_EQ (menu.filterPanes[2]->getY(), 95);
    EXPECT_EQ (menu.filterPanes[3]->getY(), 115);
}

TEST (KRTableListBoxLookAndFeel, TheSortedColumnShowsATriangleUpForwardsAndDownBackwards)
{
    KRTableListBoxLookAndFeel look;
    juce::TableHeaderComponent header;
    header.setColour (juce::TableHeaderComponent::textColourId, juce::Colours::white);

    // `draw` renders the header of column 1 into a white 100 by 40 picture with the given sort
    // flags. The header text is empty, so any dark pixels come from the triangle.
    const auto draw = [&] (int flags) {
        juce::Image picture (juce::Image::ARGB, 100, 40, true);
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::white);
        look.drawTableHeaderColumn (g, header, {}, 1, 100, 40, false, false, flags);
        return picture;
    };

    // The triangle lies in the right 20 pixels of the text area; compare how
    // dark its top and bottom rows are.
    const auto darkIn = [] (const juce::Image& picture, int y0, int y1) {
        // This counts the pixels darker than 0.8 brightness in columns 70 to 95, over rows y0 up
        // to but not including y1.
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 70; x < 96; ++x)
                count += picture.getPixelAt (x, y).getBrightness() < 0.8f ? 1 : 0;
        return count;
    };

    const auto forwards = draw (juce::TableHeaderComponent::sortedForwards);
    const auto backwards = draw (juce::TableHeaderComponent::sortedBackwards);
    const auto unsorted = draw (0);

    // A triangle pointing up is wider at its base, so the bottom half of the picture holds more
    // dark pixels than the top half.
    EXPECT_GT (darkIn (forwards, 20, 40), darkIn (forwards, 0, 20)) << "pointing up: wide at the bottom";
    EXPECT_GT (darkIn (backwards, 0, 20), darkIn (backwards, 20, 40)) << "pointing down: wide at the top";
    // With no sort flag nothing is drawn in that strip, so the count over all 40 rows is 0.
    EXPECT_EQ (darkIn (unsorted, 0, 40), 0);

    // The header uses the same typeface as the shared bold font from KRFonts.
    EXPECT_EQ (look.headerFont.getTypefaceName(), rui_components::KRFonts::getMyriadProBoldFont().getTypefaceName());
}
