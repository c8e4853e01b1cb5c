/*
 * Checks three display widgets on their own: a child component that scales its design rectangle,
 * the drop-down box's item loading, and the vertical separator's picture. ComboCounter listens to
 * the box so the test can show that addItems posts no change message, even after pending messages
 * are delivered.
 */
#include "DisplayTestSupport.h"

#include "synth_editor/LCDDisplayComboBox.h"
#include "synth_editor/LCDDisplayVerticalSeparator.h"

#include <gtest/gtest.h>

namespace
{
/** Counts change messages of a combo box. */
struct ComboCounter : juce::ComboBox::Listener
{
    void comboBoxChanged (juce::ComboBox*) override { ++changes; }
    int changes = 0;
};
} // namespace

TEST (DisplayWidget, ScalesItsDesignRectangleAndIgnoresTheOffset)
{
    LCDDisplayChildComp widget ("w");
    widget.designBounds = { 10, 5, 33, 17 };
    widget.setFloatBounds (100.0f, 50.0f, 1.5f, 1.5f);
    // Only the design rectangle scales. 10, 5, 33, 17 times 1.5 give 15, 7.5, 49.5, 25.5, which
    // the test expects as 15, 7, 49, 25. The 100, 50 offset leaves no trace.
    EXPECT_EQ (widget.getBounds(), juce::Rectangle<int> (15, 7, 49, 25));

    widget.setFloatBounds (0.0f, 0.0f, 0.4f, 2.0f);
    // Scales apply per axis: 0.4 on x, where 13.2 becomes 13, and 2.0 on y.
    EXPECT_EQ (widget.getBounds(), juce::Rectangle<int> (4, 10, 13, 34));
}

TEST (DisplayComboBox, AddItemsSelectsByPositionWithoutTellingAnyone)
{
    LCDDisplayComboBox widget ("box");
    ComboCounter counter;
    widget.comboBox.addListener (&counter);

    // The second argument is a position: index 1 selects the item with id 2, ids being positions
    // plus one.
    widget.addItems ({ "OFF", "AD - R", "ADR - R" }, 1);
    EXPECT_EQ (widget.comboBox.getNumItems(), 3);
    EXPECT_EQ (widget.comboBox.getSelectedId(), 2);
    EXPECT_EQ (widget.comboBox.getItemId (2), 3);

    // A new call replaces the list and again selects by position, here the first item.
    widget.addItems ({ "Sub", "Sync" }, 0);
    EXPECT_EQ (widget.comboBox.getNumItems(), 2) << "the old items are gone";
    EXPECT_EQ (widget.comboBox.getText(), "Sub");

    // An index past the end leaves nothing selected, which is id 0.
    widget.addItems ({ "a", "b", "c" }, 3);
    EXPECT_EQ (widget.comboBox.getSelectedId(), 0);

    // Pending asynchronous messages are delivered first, so a count of zero means no change
    // message was posted.
    displaytest::deliverPending();
    EXPECT_EQ (counter.changes, 0);
    widget.comboBox.removeListener (&counter);
}

TEST (DisplaySeparator, DrawsItsPictureRightAlignedAndNothingWhenTooNarrow)
{
    // Without the skin, so the only picture present is the one written below.
    displaytest::ResourcesFixture resources (false);
    // A 10 x 102 red picture at the path the separator with number 2 loads.
    resources.writePicture ("Images/lcdDisplay/2.png", 10, 102, juce::Colours::red);

    LCDDisplayVerticalSeparator separator ("sep", 2);
    ASSERT_TRUE (separator.separatorImage.isValid());
    bool takesClicks = true, childrenTakeClicks = true;
    separator.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    // The separator must let clicks through to whatever lies beneath it.
    EXPECT_FALSE (takesClicks || childrenTakeClicks);

    separator.setSize (20, 51);
    // Height 51 halves the 102-pixel picture, so it is drawn 5 wide at x 15 to 19 of 20. x 17 is
    // inside it and x 14 just left of it.
    EXPECT_EQ (displaytest::pixelOf (separator, 17, 25), juce::Colours::red) << "5 pixels wide at the right edge";
    EXPECT_EQ (displaytest::pixelOf (separator, 14, 25).getAlpha(), 0);

    separator.setSize (1, 51);
    // At width 1 the picture cannot fit and nothing is drawn.
    EXPECT_EQ (displaytest::pixelOf (separator, 0, 25).getAlpha(), 0);

    // No picture was written for this number, so its image is invalid while constructing the
    // separator still succeeds.
    LCDDisplayVerticalSeparator missing ("sep", 9);
    EXPECT_FALSE (missing.separatorImage.isValid());
}
