/*
 * Checks the macro dial look-and-feel and the CustomNumberBox look-and-feel by building real JUCE
 * sliders and labels, rendering them into images and reading pixels back. Dial sets up a rotary
 * slider with a MacroDialLAF the way the macro panel does. MacroDialGeometry::forArea gives the
 * radii that the tests turn into probe points with pointAt, so each pixel check lands on a known
 * part: track, value arc, pointer, knob body or the panel outside. Look-and-feels put on local
 * components are cleared again before they are destroyed.
 */
#include "SkinFixture.h"
#include "WidgetSnapshot.h"

#include "rui_components/CustomNumberBox.h"
#include "rui_components/KRFonts.h"
#include "rui_components/MacroDialLAF.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
// -2.5 to 2.5 radians from twelve o'clock, turned once: the framework
// takes rotary angles from 0 to 4 pi only.
constexpr float startAngle = juce::MathConstants<float>::twoPi - 2.5f,
                endAngle = juce::MathConstants<float>::twoPi + 2.5f;

/** A macro dial as the macro panel makes one: rotary, no text box. */
struct Dial
{
    // The value is set silently with dontSendNotification. stopAtEnd true makes a drag past either
    // end of the arc stop there instead of jumping to the value nearest the mouse.
    explicit Dial (int size, double value = 0.5)
    {
        slider.setLookAndFeel (&laf);
        slider.setRotaryParameters (startAngle, endAngle, true);
        slider.setRange (0.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setBounds (0, 0, size, size);
    }

    // The slider is detached in the destructor body, which runs before either member is destroyed,
    // so the slider never refers to the look-and-feel after it is gone.
    ~Dial() { slider.setLookAndFeel (nullptr); }

    // Declared before slider, so it is constructed first and destroyed last.
    MacroDialLAF laf;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
};

bool isGrey (juce::Colour c, int from, int to)
{
    return c.getRed() == c.getGreen() && c.getGreen() == c.getBlue() && c.getRed() >= from && c.getRed() <= to;
}
}

TEST (MacroDialLAF, GeometryFollowsTheDialSize)
{
    const struct
    {
        int size;
        float radius, lineWidth, arcRadius, knob, pointer, outer, inner;
    } cases[] = {
        { 100, 41.282f, 3.5f, 37.432f, 30.782f, 26.782f, 25.732f, 4.656f },
        { 60, 20.769f, 2.1f, 18.459f, 14.469f, 10.469f, 9.839f, 1.674f },
        { 20, 0.256f, 0.128f, 0.115f, 10.0f, 10.0f, 9.962f, 1.974f }, // knob and pointer clamped to 10
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // At the origin the centre is half the size in each axis, e.g. (50, 50) for a 100-pixel
        // dial and (10, 10) for a 20-pixel one.
        const auto d = MacroDialGeometry::forArea (0, 0, c.size, c.size);
        EXPECT_EQ (d.centre, juce::Point<float> (0.5f * (float) c.size, 0.5f * (float) c.size));
        EXPECT_NEAR (d.radius, c.radius, 0.001);
        EXPECT_NEAR (d.lineWidth, c.lineWidth, 0.001);
        EXPECT_NEAR (d.arcRadius, c.arcRadius, 0.001);
        EXPECT_NEAR (d.knobRadius, c.knob, 0.001);
        EXPECT_NEAR (d.pointerRadius, c.pointer, 0.001);
        EXPECT_NEAR (d.pointerOuter, c.outer, 0.001);
        EXPECT_NEAR (d.pointerInner, c.inner, 0.001);
    }
}

// Widths from 0 to 40 are crossed with heights from 0 to 200, and the area starts at (3, 4), so a
// non-zero origin is covered too.
TEST (MacroDialLAF, SmallDialsNeverGetANegativeRadius)
{
    for (int w = 0; w <= 40; ++w)
        for (int h : { 0, 5, 19, 20, 40, 200 })
        {
            SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
            const auto d = MacroDialGeometry::forArea (3, 4, w, h);
            EXPECT_GE (d.radius, 0.0f);
            EXPECT_GE (d.lineWidth, 0.0f);
            EXPECT_GE (d.arcRadius, 0.0f);
            EXPECT_GE (d.pointerOuter, 0.0f);
            EXPECT_GE (d.pointerInner, 0.0f);
        }

    // and drawing one is harmless: just the minimum knob body
    Dial tiny (12);
    const auto shot = tiny.slider.createComponentSnapshot (tiny.slider.getLocalBounds());
    // For a 12-pixel dial the centre pixel (6, 6) must still be the grey knob body. No pixel may
    // be amber, judged here as red exceeding blue by more than 40.
    EXPECT_TRUE (isGrey (shot.getPixelAt (6, 6), 0x42, 0x69));
    EXPECT_EQ (countPixels (shot, 1, shot.getBounds(), [] (juce::Colour c) { return c.getRed() > c.getBlue() + 40; }), 0)
        << "no amber: track, arc and pointer vanish";
}

TEST (MacroDialLAF, SnapshotShowsTrackValueArcKnobAndPointer)
{
    Dial dial (100); // value 0.5: the pointer points straight up
    const juce::Colour panel (0xff1c1c1c);
    const auto d = MacroDialGeometry::forArea (0, 0, 100, 100);
    // Angles are radians from twelve o'clock, so value 0.5 of the -2.5..2.5 sweep sits at 0. At
    // 2.0 the point is past the value on the unlit track; -1.5 lies between the start at -2.5 and
    // the value.
    const auto track = d.pointAt (d.arcRadius, 2.0f); // beyond the value
    const auto arc = d.pointAt (d.arcRadius, -1.5f);  // between start and value
    const auto pointer = d.pointAt (15.0f, 0.0f);
    // Radius 20 at angle 2.0 is inside the knob (30.782 at this size) and well away from the
    // pointer at angle 0.
    const auto body = d.pointAt (20.0f, 2.0f);

    // The same design-space points are probed at scale 1 and 2, and each snapshot is drawn over
    // the panel colour.
    for (int scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        const auto shot = snapshotArtefact (dial.slider, "macro-dial", scale, panel);

        EXPECT_TRUE (near (probe (shot, scale, track.x, track.y), juce::Colour (MacroDialLAF::trackColour)));
        EXPECT_TRUE (near (probe (shot, scale, arc.x, arc.y), juce::Colour (MacroDialLAF::valueColour)));
        EXPECT_TRUE (near (probe (shot, scale, pointer.x, pointer.y), juce::Colour (MacroDialLAF::valueColour)));
        EXPECT_TRUE (isGrey (probe (shot, scale, body.x, body.y), 0x42, 0x69)) << "shaded knob body";
        // (2, 2) is about 68 pixels from the centre (50, 50), beyond the 41.282 radius, so only
        // the panel shows there.
        EXPECT_EQ (probe (shot, scale, 2.0f, 2.0f), panel) << "corner outside the dial";
    }

    // Disabled, the body is expected flat in the track colour while the pointer keeps the value
    // colour.
    dial.slider.setEnabled (false);
    const auto disabled = snapshotArtefact (dial.slider, "macro-dial-disabled", 1, panel);
    EXPECT_TRUE (near (probe (disabled, 1, body.x, body.y), juce::Colour (MacroDialLAF::trackColour))) << "flat body";
    EXPECT_TRUE (near (probe (disabled, 1, pointer.x, pointer.y), juce::Colour (MacroDialLAF::valueColour)));
}

TEST (MacroDialLAF, ValueArcRunsFromTheStartToTheValue)
{
    const auto d = MacroDialGeometry::forArea (0, 0, 100, 100);
    // Angle 2.2 is near the end of the sweep at 2.5. Value 0 leaves this point unlit, while value
    // 1 runs the arc past it.
    const auto late = d.pointAt (d.arcRadius, 2.2f);

    for (auto [value, amberAtLate] : { std::pair { 0.0, false }, std::pair { 1.0, true } })
    {
        Dial dial (100, value);
        const auto shot = dial.slider.createComponentSnapshot (dial.slider.getLocalBounds());
        // The point is truncated to a whole pixel for getPixelAt; no scale is involved here,
        // unlike with probe.
        EXPECT_EQ (near (shot.getPixelAt ((int) late.x, (int) late.y), juce::Colour (MacroDialLAF::valueColour)), amberAtLate) << value;
    }
}

TEST (CustomNumberBox, TextHeightFollowsTheLabelWidth)
{
    // Both cases fit a font height of 0.08 times the label width: 40 gives 3.2 and 100 gives 8.0.
    for (auto [width, height] : { std::pair { 40, 3.2f }, std::pair { 100, 8.0f } })
    {
        juce::Label label;
        label.setSize (width, 20);
        EXPECT_FLOAT_EQ (rui_components::CustomNumberBox::textFontFor (label).getHeight(), height);
    }
}

TEST (CustomNumberBox, SliderTextBoxUsesTheSansFace)
{
    rui_components::CustomNumberBox laf;
    juce::Slider slider (juce::Slider::LinearBarVertical, juce::Slider::TextBoxBelow);
    std::unique_ptr<juce::Label> box (laf.createSliderTextBox (slider));
    // The caller owns the label the look-and-feel creates, hence the unique_ptr. Its typeface must
    // match the one KRFonts supplies.
    EXPECT_EQ (box->getFont().getTypefaceName(), rui_components::KRFonts::getMyriadProFont().getTypefaceName());
}

TEST (CustomNumberBox, APaintedLabelBecomesEditableOnASingleClick)
{
    rui_components::CustomNumberBox laf;
    juce::Label label ("n", "12");
    label.setLookAndFeel (&laf);
    label.setBounds (0, 0, 60, 20);
    // A fresh label is not editable on a single click; the look-and-feel changes that only when it
    // paints the label.
    ASSERT_FALSE (label.isEditableOnSingleClick());

    // Taking a snapshot paints the label, which is all it takes to switch on these editing
    // settings. The image itself is discarded.
    label.createComponentSnapshot (label.getLocalBounds());
    EXPECT_TRUE (label.isEditableOnSingleClick());
    EXPECT_FALSE (label.isEditableOnDoubleClick());
    EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());
    EXPECT_TRUE (label.getWantsKeyboardFocus());
    label.setLookAndFeel (nullptr);
}

TEST (CustomNumberBox, DisabledLabelDrawsTextAndOutlineAtHalfAlpha)
{
    rui_components::CustomNumberBox laf;
    juce::Label label ("n", "888");
    label.setLookAndFeel (&laf);
    label.setBounds (0, 0, 200, 40);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::outlineColourId, juce::Colours::white);
    label.setColour (juce::Label::textColourId, juce::Colours::white);

    // Enabled text and outline are expected fully opaque, and disabled ones at about half alpha:
    // 128 of 255, within 1.
    for (auto [enabled, alpha] : { std::pair { true, 255 }, std::pair { false, 128 } })
    {
        SCOPED_TRACE (enabled);
        label.setEnabled (enabled);
        const auto shot = label.createComponentSnapshot (label.getLocalBounds());
        // (100, 0) is the middle of the top edge, where only the outline is drawn.
        EXPECT_NEAR (shot.getPixelAt (100, 0).getAlpha(), alpha, 1) << "outline";
        int strongest = 0;
        // The predicate never counts a pixel; it only records the highest alpha over the middle of
        // the centred text.
        countPixels (shot, 1, { 60, 10, 80, 20 }, [&] (juce::Colour c) { strongest = juce::jmax (strongest, (int) c.getAlpha()); return false; });
        EXPECT_NEAR (strongest, alpha, 1) << "text";
    }

    label.setLookAndFeel (nullptr);
}

TEST (CustomNumberBox, OnlyBarStylesOfTheLinearSlidersDrawABody)
{
    rui_components::CustomNumberBox laf;

    // Each style is drawn at 80 x 80 and value 0.5 with a red track, and only the bar styles
    // should paint anything.
    const struct
    {
        juce::Slider::SliderStyle style;
        bool drawsBar;
    } cases[] = {
        { juce::Slider::LinearBar, true },
        { juce::Slider::LinearBarVertical, true },
        { juce::Slider::LinearHorizontal, false },
        { juce::Slider::LinearVertical, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.style);
        juce::Slider slider (c.style, juce::Slider::NoTextBox);
        slider.setLookAndFeel (&laf);
        slider.setColour (juce::Slider::trackColourId, juce::Colours::red);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.5, juce::dontSendNotification);
        slider.setBounds (0, 0, 80, 80);

        const auto shot = slider.createComponentSnapshot (slider.getLocalBounds());
        const auto painted = countPixels (shot, 1, shot.getBounds(), [] (juce::Colour p) { return p.getAlpha() > 0; });
        // A bar at half value covers 80 x 40 = 3200 pixels; the tolerance of 160 (5 percent)
        // allows for edge pixels.
        if (c.drawsBar)
            EXPECT_NEAR (painted, 80 * 40, 160) << "half the box in the track colour";
        else
            EXPECT_EQ (painted, 0);

        slider.setLookAndFeel (nullptr);
    }
}

TEST (CustomNumberBox, SnapshotOfANumberBox)
{
    rui_components::CustomNumberBox laf;
    juce::Slider box (juce::Slider::LinearBarVertical, juce::Slider::TextBoxBelow);
    box.setLookAndFeel (&laf);
    box.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    box.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff242424));
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    box.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff464646));
    box.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 100, 30);
    box.setRange (0.0, 127.0, 1.0);
    box.setValue (64.0, juce::dontSendNotification);
    box.setBounds (0, 0, 100, 30);
    const juce::Colour row (0xff2e2e2e); // a bar's text box is transparent: the row shows through

    for (int scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        const auto shot = snapshotArtefact (box, "number-box", scale, row);
        // (50, 0) on the top edge should carry the outline colour set above.
        EXPECT_TRUE (near (probe (shot, scale, 50, 0), juce::Colour (0xff464646))) << "outline";
        // (5, 15) lies inside the box but left of the text, so it shows the row behind.
        EXPECT_TRUE (near (probe (shot, scale, 5, 15), row)) << "field";
        // Bright pixels in the central area stand for the digits. The threshold grows with scale
        // squared, 5 at 1x and 20 at 2x, since each design pixel covers scale x scale snapshot
        // pixels.
        EXPECT_GT (countPixels (shot, scale, { 30, 5, 40, 20 }, [] (juce::Colour c) { return c.getBrightness() > 0.6f; }), 5 * scale * scale)
            << "the value 64 in white";
    }

    box.setLookAndFeel (nullptr);
}
