#include <gtest/gtest.h>

#include "standalone_plugin/DecoratorConstrainer.h"
#include "standalone_plugin/MainContentComponent.h"
#include "RecordingProcessor.h"
#include "support/MouseEvents.h"

namespace
{
/** A window off the desktop (no display needed) that holds the content the
    way the main window does: it resizes to fit its content. Its constrainer
    finds the pointer where the test puts it. */
struct WindowWithContent
{
    explicit WindowWithContent (bool editorHasCornerResizer = false)
    {
        processor.editorHasCornerResizer = editorHasCornerResizer;
        window.setTitleBarHeight (34);
        window.setResizable (true, false);
        content = new standalone::MainContentComponent (processor);
        constrainer.setContentComponent (content);
        window.setConstrainer (&constrainer);
        window.setContentOwned (content, true);
        window.setTopLeftPosition (300, 200);
    }

    ~WindowWithContent()
    {
        constrainer.setContentComponent (nullptr);
        window.clearContentComponent();
        window.setConstrainer (nullptr);
    }

    juce::Rectangle<int> editorSizeAsWindow()
    {
        return window.getContentComponentBorder().addedTo (content->getEditor()->getLocalBounds());
    }

    testsupport::RecordingProcessor processor;
    juce::DocumentWindow window { "test", juce::Colours::black, juce::DocumentWindow::allButtons, false };
    juce::Point<int> pointer, press; ///< the pointer now, and at the last press
    standalone::DecoratorConstrainer constrainer { window, { [this] { return pointer; }, [this] { return press; } } };
    standalone::MainContentComponent* content = nullptr;
};
}

TEST (MainContentComponent, ShowsTheProcessorsEditorAndReleasesItWithTheContent)
{
    WindowWithContent w;
    auto* editor = w.content->getEditor();

    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (w.processor.getActiveEditor(), editor);
    EXPECT_EQ (w.content->getBounds().getWidth(), 900);
    EXPECT_EQ (w.window.getWidth(), w.editorSizeAsWindow().getWidth());

    w.constrainer.setContentComponent (nullptr);
    w.window.clearContentComponent();
    EXPECT_EQ (w.processor.getActiveEditor(), nullptr);
}

TEST (MainContentComponent, WindowFollowsTheEditorsOwnSizeChangeAndTheEditorKeepsIt)
{
    WindowWithContent w;
    w.content->getEditor()->setSize (1200, 700);

    EXPECT_EQ (w.content->getEditor()->getWidth(), 1200);
    EXPECT_EQ (w.content->getEditor()->getHeight(), 700);
    EXPECT_EQ (w.window.getWidth(), w.editorSizeAsWindow().getWidth());
    EXPECT_EQ (w.window.getHeight(), w.editorSizeAsWindow().getHeight());
}

TEST (MainContentComponent, AWindowResizeReachesTheEditorThroughItsLimits)
{
    WindowWithContent w;
    const auto border = w.window.getContentComponentBorder();

    // As the maximise button does it: no window constrainer, the content
    // passes the new area to the editor.
    w.window.setSize (1500 + border.getLeftAndRight(), 900 + border.getTopAndBottom());
    EXPECT_EQ (w.content->getEditor()->getBounds(), juce::Rectangle<int> (0, 0, 1500, 900));

    // As a frame drag does it: through the window's constrainer.
    w.window.setBoundsConstrained (w.window.getBounds().withSize (400, 300));
    EXPECT_EQ (w.content->getEditor()->getWidth(), 900);
    EXPECT_EQ (w.content->getEditor()->getHeight(), 520);
    EXPECT_EQ (w.window.getBounds().getWidth(), w.editorSizeAsWindow().getWidth());
    EXPECT_EQ (w.window.getBounds().getHeight(), w.editorSizeAsWindow().getHeight());
}

TEST (MainContentComponent, TheEditorsCornerResizerResizesItThroughItsOwnLimitsAndTheWindowFollows)
{
    WindowWithContent w (true);
    auto* editor = w.content->getEditor();
    juce::ResizableCornerComponent* corner = nullptr;

    for (auto* child : editor->getChildren())
        if (auto* c = dynamic_cast<juce::ResizableCornerComponent*> (child))
            corner = c;

    ASSERT_NE (corner, nullptr);

    // A drag as the pointer makes it: pressed in the grip, moved by (dx, dy).
    const auto drag = [corner] (float dx, float dy) {
        juce::Component& grip = *corner;
        const juce::Point<float> start (5.0f, 5.0f), end = start + juce::Point<float> (dx, dy);

        grip.mouseDown (testsupport::mouseEventAt (grip, start));
        grip.mouseDrag (testsupport::mouseDragEvent (grip, start, end));
        grip.mouseUp (testsupport::mouseDragEvent (grip, start, end));
    };

    // clang-format off
    struct DragCase { const char* name; float dx, dy; int width, height; };
    const DragCase drags[] = {
        { "within the limits", 100.0f, 60.0f, 1000, 580 },
        { "past the largest size", 5000.0f, 5000.0f, 2880, 1664 },
        { "past the smallest size", -5000.0f, -5000.0f, 900, 520 },
    };
    // clang-format on

    for (const auto& d : drags)
    {
        SCOPED_TRACE (d.name);
        drag (d.dx, d.dy);
        EXPECT_EQ (editor->getWidth(), d.width);
        EXPECT_EQ (editor->getHeight(), d.height);
        EXPECT_EQ (w.window.getWidth(), w.editorSizeAsWindow().getWidth());
        EXPECT_EQ (w.window.getHeight(), w.editorSizeAsWindow().getHeight());
    }
}

TEST (DecoratorConstrainer, DraggingOneEdgeNeverMovesTheOppositeEdge)
{
    WindowWithContent w;
    const auto before = w.window.getBounds();
    const juce::Rectangle<int> screen { 0, 0, 5000, 5000 };

    // clang-format off
    struct DragCase { const char* name; juce::Rectangle<int> requested; bool top, left, bottom, right; };
    const DragCase drags[] = {
        { "left edge pulled in past the minimum", before.withLeft (before.getX() + 300), false, true, false, false },
        { "top edge pulled in past the minimum", before.withTop (before.getY() + 200), true, false, false, false },
        { "right edge pushed out", before.withRight (before.getRight() + 100), false, false, false, true },
        { "bottom edge pushed out", before.withBottom (before.getBottom() + 80), false, false, true, false },
    };
    // clang-format on

    for (const auto& d : drags)
    {
        SCOPED_TRACE (d.name);
        auto bounds = d.requested;
        w.constrainer.checkBounds (bounds, before, screen, d.top, d.left, d.bottom, d.right);

        const auto content = w.window.getContentComponentBorder().subtractedFrom (bounds);
        EXPECT_GE (content.getWidth(), 900);
        EXPECT_GE (content.getHeight(), 520);

        if (d.left)
        {
            EXPECT_EQ (bounds.getRight(), before.getRight());
        }
        if (d.top)
        {
            EXPECT_EQ (bounds.getBottom(), before.getBottom());
        }
        if (d.right)
        {
            EXPECT_EQ (bounds.getX(), before.getX());
            EXPECT_EQ (bounds.getRight(), d.requested.getRight());
        }
        if (d.bottom)
        {
            EXPECT_EQ (bounds.getY(), before.getY());
            EXPECT_EQ (bounds.getBottom(), d.requested.getBottom());
        }
    }
}

// The frame works out the bounds it asks for from where the window system
// last said the window was, which lags behind the window's own moves while an
// edge is dragged (and the window is put back there for a moment when the
// system reports it). The window follows the pointer instead: the dragged edge
// moves as far as the pointer has moved since the press, the opposite edge
// stays, the size stays within the editor's limits and the top edge stops at
// the top of the screen. At the release the window is placed once more, for
// where the pointer came to rest.
TEST (DecoratorConstrainer, AFrameDragFollowsThePointerWhateverBoundsTheFrameAsksFor)
{
    WindowWithContent w;
    w.window.setBounds (300, 200, 1200, 700);
    const auto before = w.window.getBounds();
    const auto stale = before.translated (-250, 130).withSize (300, 2000); // nothing the pointer says

    // clang-format off
    struct DragCase { const char* name; bool top, left, bottom, right; juce::Point<int> moved; juce::Rectangle<int> expected; };
    const DragCase drags[] = {
        { "top edge out", true, false, false, false, { 3, -100 }, before.withTop (100) },
        { "left edge out", false, true, false, false, { -80, 7 }, before.withLeft (220) },
        { "top edge in past the smallest size", true, false, false, false, { 0, 400 },
          before.withTop (before.getBottom() - 520 - w.window.getContentComponentBorder().getTopAndBottom()) },
        { "top edge out past the top of the screen", true, false, false, false, { 0, -260 }, before.withTop (0) },
        { "bottom edge", false, false, true, false, { 0, 60 }, before.withBottom (960) },
        { "right edge", false, false, false, true, { -60, 0 }, before.withRight (1440) },
        { "corner", false, false, true, true, { 40, -50 }, before.withBottom (850).withRight (1540) },
    };
    // clang-format on

    for (const auto& d : drags)
    {
        SCOPED_TRACE (d.name);
        w.window.setBounds (before);
        w.press = before.getCentre();
        w.pointer = w.press;
        w.constrainer.resizeStart();

        // Meanwhile the window system reports an earlier place of the window.
        w.pointer = w.press + d.moved;
        w.window.setBounds (before.translated (9, 5));
        w.constrainer.setBoundsForComponent (&w.window, stale, d.top, d.left, d.bottom, d.right);
        EXPECT_EQ (w.window.getBounds(), d.expected);
        EXPECT_EQ (w.window.getBounds().getHeight(), w.editorSizeAsWindow().getHeight());

        w.constrainer.resizeEnd();
        EXPECT_EQ (w.window.getBounds(), d.expected) << "at the release";
    }

    // The last pixel of a move may come with the release alone.
    w.window.setBounds (before);
    w.pointer = w.press;
    w.constrainer.resizeStart();
    w.pointer = w.press + juce::Point<int> (0, -40);
    w.constrainer.setBoundsForComponent (&w.window, stale, true, false, false, false);
    w.pointer += { 0, -1 };
    w.constrainer.resizeEnd();
    EXPECT_EQ (w.window.getBounds(), before.withTop (159));
}
