/*
 * Checks how LCDDisplayCompLookAndFeel paints toggle buttons, combo boxes, labels, linear and
 * rotary sliders and popup menus, and which fonts it returns, by drawing into off-screen images
 * and reading pixels back. A test either calls a draw method of the fixture's look directly
 * through `drawn`, or attaches the look to a real component and takes a snapshot, then detaches it
 * with setLookAndFeel (nullptr). Exact pixel equality is used where a solid fill is expected.
 * `pixelsLike` is used with a tolerance where antialiased text decides the result.
 */
#include "DisplayTestSupport.h"

#include "synth_editor/LCDDisplayCompLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
/** Draws with `draw` into a transparent picture of the given size. */
juce::Image drawn (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    // The final `true` clears the image, so a pixel the draw leaves untouched reads as alpha 0,
    // which the tests use to tell "nothing drawn" apart from a dark fill.
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Graphics g (picture);
    draw (g);
    return picture;
}

/** Pixels of `picture` inside `area` whose colour is within 40 per channel of `colour`. */
int pixelsLike (const juce::Image& picture, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    // The rectangle is half-open: getBottom and getRight are one past the last row and column, so
    // { 2, 2, 56, 36 } covers x 2..57 and y 2..37.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = picture.getPixelAt (x, y);
            // Only nearly opaque pixels count, so faint antialiased edges are ignored; each
            // channel must differ by less than 40, e.g. (220, 250, 255) counts as white but (200,
            // 255, 255) does not.
            if (c.getAlpha() > 200 && std::abs (c.getRed() - colour.getRed()) < 40
                && std::abs (c.getGreen() - colour.getGreen()) < 40 && std::abs (c.getBlue() - colour.getBlue()) < 40)
                ++count;
        }
    return count;
}

// Gives each test a fresh look; components created in a test body are destroyed before the
// fixture, so the look outlives them.
struct DisplayLook : ::testing::Test
{
    LCDDisplayCompLookAndFeel look;
};
} // namespace

TEST_F (DisplayLook, ToggleButtonsAreWhiteFramesFilledWhiteWithBlueTextWhenOn)
{
    juce::TextButton button ("EXP");
    button.setLookAndFeel (&look);
    // On a 60x40 button, (0, 20) lies on the left edge for the frame, (4, 4) just inside it for
    // the fill, and { 2, 2, 56, 36 } is the inset area searched for text.
    button.setSize (60, 40);
    const juce::Colour blue (0xff23629fu);

    auto off = button.createComponentSnapshot (button.getLocalBounds());
    EXPECT_EQ (off.getPixelAt (0, 20), juce::Colours::white) << "the frame";
    EXPECT_EQ (off.getPixelAt (4, 4).getAlpha(), 0) << "inside the frame nothing is filled";
    EXPECT_GT (pixelsLike (off, { 2, 2, 56, 36 }, juce::Colours::white), 10) << "white text";

    // dontSendNotification changes only the state that is drawn; no click or listener callback
    // runs.
    button.setToggleState (true, juce::dontSendNotification);
    auto on = button.createComponentSnapshot (button.getLocalBounds());
    EXPECT_EQ (on.getPixelAt (4, 4), juce::Colours::white);
    EXPECT_GT (pixelsLike (on, { 2, 2, 56, 36 }, blue), 10) << "blue text on white";
    button.setLookAndFeel (nullptr);
}

TEST_F (DisplayLook, DropDownBoxesHaveRoundedCornersExceptInAPropertyPanelAndDimTheirArrowWhenDisabled)
{
    juce::ComboBox box;
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    box.setSize (70, 24);
    // Calls drawComboBox directly with isButtonDown false and all button-area arguments zero, so
    // only the box's colours, enabled state and parent decide the picture; each call redraws from
    // scratch and sees changes made since.
    auto draw = [&] { return drawn (70, 24, [&] (juce::Graphics& g) { look.drawComboBox (g, 70, 24, false, 0, 0, 0, 0, box); }); };

    // An antialiased rounded corner leaves the corner pixel partly transparent, while (1, 1)
    // already lies fully inside the red fill.
    EXPECT_LT (draw().getPixelAt (0, 0).getAlpha(), 255) << "corner radius 1";
    EXPECT_EQ (draw().getPixelAt (1, 1), juce::Colours::red);
    // (59, 11) lies on the arrow near the right end of the 70x24 box; alpha 255 there shows the
    // arrow drawn over the opaque red.
    EXPECT_NEAR (draw().getPixelAt (59, 11).getAlpha(), 255, 1) << "the arrow over the red";

    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    // With a transparent background the pixel's alpha is the arrow's own opacity, which the next
    // check compares between enabled and disabled.
    EXPECT_NEAR (draw().getPixelAt (59, 11).getAlpha(), 0xe6, 2);
    box.setEnabled (false);
    EXPECT_NEAR (draw().getPixelAt (59, 11).getAlpha(), 0x33, 2);
    // (40, 11) lies between the left edge and the arrow; zero alpha there shows a transparent
    // background gets neither a fill nor an outline.
    EXPECT_EQ (draw().getPixelAt (40, 11).getAlpha(), 0) << "no outline, no fill";

    juce::Value choice;
    // The look draws square corners when the box's parent is a property component; adding the box
    // hidden with addChildComponent is enough for that.
    juce::ChoicePropertyComponent panel (choice, "choice", { "a" }, { 1 });
    panel.addChildComponent (box);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);
    EXPECT_EQ (draw().getPixelAt (0, 0), juce::Colours::red) << "square corners in a property panel";
    // Unparents the box so it no longer refers to the panel, which is destroyed before the box at
    // the end of the test.
    panel.removeChildComponent (&box);
}

TEST_F (DisplayLook, LabelsAreDrawnLeftJustifiedAndAtHalfAlphaWhenDisabled)
{
    juce::Label label ("l", "Attack");
    // Centred-right is asked for so that finding the text in the left half shows the look ignores
    // the label's justification.
    label.setJustificationType (juce::Justification::centredRight);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setColour (juce::Label::outlineColourId, juce::Colours::white);
    label.setSize (200, 24);
    auto draw = [&] { return drawn (200, 24, [&] (juce::Graphics& g) { look.drawLabel (g, label); }); };

    const auto enabled = draw();
    EXPECT_EQ (enabled.getPixelAt (0, 12), juce::Colours::white) << "the frame";
    // The 200-pixel width is split at x = 100: text pixels must appear in { 1, 1, 99, 22 } and
    // none in { 100, 1, 99, 22 }.
    EXPECT_GT (pixelsLike (enabled, { 1, 1, 99, 22 }, juce::Colours::white), 10) << "the text sits on the left";
    EXPECT_EQ (pixelsLike (enabled, { 100, 1, 99, 22 }, juce::Colours::white), 0);

    label.setEnabled (false);
    // The disabled frame pixel drops to about 128, half of the enabled frame's 255.
    EXPECT_NEAR (draw().getPixelAt (0, 12).getAlpha(), 128, 2) << "half alpha";
}

TEST_F (DisplayLook, OnlyBarSlidersDrawAndOnlyInTheirTrackColour)
{
    juce::Slider slider;
    slider.setColour (juce::Slider::trackColourId, juce::Colours::green);
    // Draws a 40x100 slider at 50 of 0..100; the slider's own style is never set here, so only the
    // style argument chooses the drawing path.
    auto draw = [&] (juce::Slider::SliderStyle style) {
        return drawn (40, 100, [&] (juce::Graphics& g) { look.drawLinearSlider (g, 0, 0, 40, 100, 50.0f, 0.0f, 100.0f, style, slider); });
    };

    // For a vertical bar at 50 of 0..100 the fill covers the lower half, so y = 75 is green and y
    // = 25 is empty.
    EXPECT_EQ (draw (juce::Slider::LinearBarVertical).getPixelAt (20, 75), juce::Colours::green);
    EXPECT_EQ (draw (juce::Slider::LinearBarVertical).getPixelAt (20, 25).getAlpha(), 0);
    EXPECT_EQ (draw (juce::Slider::LinearBar).getPixelAt (20, 50), juce::Colours::green);
    for (auto style : { juce::Slider::LinearHorizontal, juce::Slider::LinearVertical })
        EXPECT_EQ (pixelsLike (draw (style), { 0, 0, 40, 100 }, juce::Colours::green), 0);

    // The rotary path is checked through a snapshot of a real slider, because it is not drawn
    // through drawLinearSlider.
    slider.setSliderStyle (juce::Slider::Rotary);
    slider.setLookAndFeel (&look);
    slider.setSize (40, 40);
    const auto rotary = slider.createComponentSnapshot (slider.getLocalBounds());
    EXPECT_EQ (pixelsLike (rotary, { 0, 0, 40, 40 }, juce::Colours::green), 0);
    slider.setLookAndFeel (nullptr);
}

TEST_F (DisplayLook, MenusAreBlueWithAWhiteFrameAndTextIsInThePixelFont)
{
    const auto menu = drawn (100, 60, [&] (juce::Graphics& g) { look.drawPopupMenuBackground (g, 100, 60); });
    // The menu background is the same blue as the text of a button that is on.
    EXPECT_EQ (menu.getPixelAt (50, 30), juce::Colour (0xff23629fu));
    // Brightness is compared instead of an exact colour because the edge pixel may be blended; a
    // margin of 0.15 over the centre shows a lighter frame along the top edge.
    EXPECT_GT (menu.getPixelAt (50, 0).getBrightness(), menu.getPixelAt (50, 30).getBrightness() + 0.15f)
        << "the white frame, on the edge";

    const auto pixel = LCDDisplayCompLookAndFeel::pixelFont (10.0f);
    // Only typeface name and height are compared, so the menu font counts as the pixel font at
    // height 10.
    EXPECT_EQ (look.getPopupMenuFont().getTypefaceName(), pixel.getTypefaceName());
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 10.0f);
    juce::TextButton button;
    // For a button height of 30 the look returns a font 12 high.
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 30).getHeight(), 12.0f);
}
