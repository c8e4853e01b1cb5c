/*
 * Checks how MainCompView lays out its viewport and content from the size and fraction fields set
 * before resized(), which scroll bars it shows, and how KRScrollBar::thumbArea insets the thumb
 * rectangle.
 */
#include "EditorFixture.h"

#include "plugincore/editor/MainCompView.h"
#include "support/MouseEvents.h"

using namespace editortest;

using MainView = EditorFixture;

TEST_F (MainView, TheViewportTakesTheViewFractionsAndTheContentTheContentSize)
{
    juce::Component content;
    MainCompView view (*processor, &content);

    view.setSize (1000, 600);
    view.contentWidth = 1000.9f;
    view.contentHeight = 700.0f;
    view.viewHeightFraction = 0.9f;
    // resized() is called by hand because the fields change after setSize. A 600-high view with
    // viewHeightFraction 0.9 gives a 540-high viewport, and the 1000.9-wide content truncates to
    // 1000.
    view.resized();

    EXPECT_EQ (view.viewport.getBounds(), juce::Rectangle<int> (0, 0, 1000, 540));
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 1000, 700)) << "sizes are truncated";
    EXPECT_EQ (view.viewport.getViewedComponent(), &content);
    EXPECT_TRUE (view.viewport.getVerticalScrollBar().isVisible());
    EXPECT_FALSE (view.viewport.getHorizontalScrollBar().isVisible());
    EXPECT_EQ (&view.viewport.getVerticalScrollBar().getLookAndFeel(), &view.scrollBarLookAndFeel);
}

TEST_F (MainView, ContentNarrowerThanWideAndShorterThanTallScrollsNeitherWay)
{
    juce::Component content;
    MainCompView view (*processor, &content);
    view.setSize (1000, 600);
    // The content is 1400 wide against the 1000-wide view, yet no horizontal bar appears. The
    // 500-high content shows no vertical bar either.
    view.contentWidth = 1400.0f;
    view.contentHeight = 500.0f;
    view.resized();

    EXPECT_FALSE (view.viewport.getHorizontalScrollBar().isVisible());
    EXPECT_FALSE (view.viewport.getVerticalScrollBar().isVisible());

    // Not even the wheel scrolls sideways without a scroll bar.
    juce::MouseWheelDetails sideways {};
    sideways.deltaX = 0.5f;
    view.viewport.mouseWheelMove (testsupport::mouseEventAt (view.viewport, {}, {}), sideways);
    EXPECT_EQ (view.viewport.getViewPositionX(), 0);
}

TEST (ScrollBarLook, TheThumbIsInsetByAPixelAndNeverNegative)
{
    // With x 10, width 8, thumb start 40 and thumb size 100, the thumb shrinks by one pixel on
    // each side: 11 and 41 at the corner, 6 across and 98 long.
    EXPECT_EQ (KRScrollBar::thumbArea (10, 0, 8, 300, true, 40, 100), juce::Rectangle<float> (11, 41, 6, 98));
    EXPECT_EQ (KRScrollBar::thumbArea (0, 5, 300, 8, false, 40, 100), juce::Rectangle<float> (41, 6, 98, 6));
    // A width of 1 and a thumb size of 1 would go to -1 after the two-pixel inset, so both are
    // clamped to 0.
    EXPECT_EQ (KRScrollBar::thumbArea (10, 0, 1, 300, true, 40, 1), juce::Rectangle<float> (11, 41, 0, 0));
}
