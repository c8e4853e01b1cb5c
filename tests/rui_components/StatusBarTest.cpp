/*
 * Tests the status bar: how its two labels are placed for a given bar width, their fixed text,
 * font and colour, and the pixels of a rendered bar at 1x and 2x, read back through the snapshot
 * helpers.
 */
#include "WidgetSnapshot.h"

#include "rui_components/KRFonts.h"
#include "rui_components/StatusBar.h"

#include <gtest/gtest.h>

using namespace ruitest;

TEST (StatusBar, LabelsAreLaidOutFromTheBarWidth)
{
    // Each case pairs a bar width with the exact bounds both labels must get. The helper label
    // keeps x = 10, and its width follows the bar width (480 at 1000, 192 at 400).
    const struct
    {
        int width;
        juce::Rectangle<int> version, helper;
    } cases[] = {
        { 1000, { 930, 0, 60, 33 }, { 10, 0, 480, 33 } },
        { 1437, { 1336, 0, 86, 33 }, { 10, 0, 689, 33 } },
        { 400, { 372, 0, 24, 33 }, { 10, 0, 192, 33 } },
        { 16, { 14, 0, 0, 33 }, { 10, 0, 7, 33 } }, // too narrow: the version label gets no width
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        StatusBar bar;
        // The bar is 35 tall while both labels come out 33 tall, so the labels do not fill the
        // bar's full height.
        bar.setBounds (0, 0, c.width, 35);
        EXPECT_EQ (bar.versionLabel.getBounds(), c.version);
        EXPECT_EQ (bar.helperLabel.getBounds(), c.helper);
    }
}

TEST (StatusBar, ShowsItsOwnVersionTagInTheSmallSansFace)
{
    StatusBar bar;

    // The tag is a fixed literal, checked as text and not read from any version setting.
    EXPECT_EQ (bar.versionLabel.getText(), "V 1.0.0") << "the tag never follows the application version";
    EXPECT_EQ (bar.versionLabel.getName(), "_versionLabel");
    EXPECT_EQ (bar.helperLabel.getName(), "_helperLabel");
    EXPECT_EQ (bar.helperLabel.getText(), " ");

    // Both labels must share the same visibility, parent, font key, 12-point face and grey text
    // colour.
    for (auto* label : { &bar.versionLabel, &bar.helperLabel })
    {
        SCOPED_TRACE (label->getName());
        EXPECT_TRUE (label->isVisible());
        EXPECT_EQ (label->getParentComponent(), &bar);
        EXPECT_EQ (label->fontKey, "Myriad");
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 12.0f);
        EXPECT_EQ (label->getFont().getTypefaceName(), rui_components::KRFonts::getMyriadProFont().getTypefaceName());
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xffa7a7a7));
    }

    EXPECT_EQ (bar.versionLabel.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (bar.helperLabel.getJustificationType(), juce::Justification::centredLeft);
    // The bar's own font is 14 points, larger than the 12-point labels, so the two must not be
    // confused.
    EXPECT_FLOAT_EQ (bar.barFont.getHeight(), 14.0f);
}

TEST (StatusBar, SnapshotShowsBackgroundTopRuleAndBothTexts)
{
    StatusBar bar;
    bar.setBounds (0, 0, 1000, 35);
    bar.helperLabel.setText ("Cutoff frequency of filter 1", juce::dontSendNotification);

    // The background colours are dark, so any pixel brighter than 0.4 is counted as text.
    const auto isText = [] (juce::Colour c) { return c.getBrightness() > 0.4f; };

    for (int scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        const auto shot = snapshotArtefact (bar, "status-bar", scale);

        EXPECT_TRUE (near (probe (shot, scale, 700, 20), juce::Colour (0xff222121)));
        EXPECT_TRUE (near (probe (shot, scale, 700, 0), juce::Colour (0xff1a1a1a)));
        // probe truncates 1.5 to pixel row 1 at 1x and to row 3 at 2x. At both scales this lies
        // below the rule drawn at y 0, so background colour is expected there.
        EXPECT_TRUE (near (probe (shot, scale, 700, 1.5f), juce::Colour (0xff222121))) << "the rule is one pixel inside the bar";
        // Thresholds grow with scale squared because a logical area holds scale x scale physical
        // pixels.
        EXPECT_GT (countPixels (shot, scale, { 930, 0, 60, 33 }, isText), 10 * scale * scale) << "version tag";
        EXPECT_GT (countPixels (shot, scale, { 10, 0, 480, 33 }, isText), 30 * scale * scale) << "helper line";
        // This strip lies between the end of the helper label (x 490) and the version label (x
        // 930), and starts below the rule, so it must hold no text pixel at all.
        EXPECT_EQ (countPixels (shot, scale, { 500, 3, 400, 30 }, isText), 0);
    }
}
