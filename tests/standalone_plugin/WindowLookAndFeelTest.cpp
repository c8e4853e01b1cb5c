// The main window's drawn chrome, as a user sees it: title-bar buttons where
// the table puts them, the window's name readable in its title bar whether
// or not the window has a resizable frame, and the button pictures from the
// skin. Snapshots at 1x and 2x are kept in the build folder. (The corner grip
// is the UI library's, tested there.)

#include <gtest/gtest.h>

#include "rui_components/WidgetSnapshot.h"
#include "standalone_plugin/KRStandaloneWindowLookAndFeel.h"
#include "support/StagedResources.h"

#include <optional>

namespace
{
using Rect = juce::Rectangle<int>;
using ruitest::near;
constexpr juce::uint32 contentColour = 0xff101820;
constexpr int windowWidth = 600, windowHeight = 300;

struct Content final : juce::Component
{
    Content() { setSize (windowWidth, windowHeight); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (contentColour)); }
};

/** A window off the desktop dressed as the main window: our chrome, a
    34-pixel title bar, the buttons on the left, not opaque. */
struct ChromeWindow
{
    ChromeWindow (int buttons, bool resizable, const juce::String& name = "Velmora")
        : window (name, juce::Colour (0xff2e2e2e), buttons, false)
    {
        window.setLookAndFeel (&lookAndFeel);
        window.setTitleBarHeight (KRStandaloneWindowLookAndFeel::titleBarHeight);
        window.setTitleBarButtonsRequired (buttons, true);
        window.setOpaque (false);
        window.setResizable (resizable, false);
        window.setContentOwned (new Content(), true);
        window.setSize (windowWidth, windowHeight);
    }

    ~ChromeWindow() { window.setLookAndFeel (nullptr); }

    /** The framework greys the buttons out (and ignores them) while the
        window is not the active one, which a window off the desktop never
        is; this shows them as in the active window. */
    void showAsActive()
    {
        for (auto* button : { window.getCloseButton(), window.getMinimiseButton(), window.getMaximiseButton() })
            if (button != nullptr)
                button->setEnabled (true);
    }

    std::optional<Rect> boundsOf (juce::Button* button) const
    {
        return button != nullptr ? std::optional<Rect> (button->getBounds()) : std::nullopt;
    }

    KRStandaloneWindowLookAndFeel lookAndFeel;
    juce::DocumentWindow window;
};

class WindowChromeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (resources.available) << "the skin's staged pictures are missing";
    }

    testsupport::StagedResources resources { juce::File (VELMORA_TEST_RESOURCES_DIR) };
};

/** The logical pixel (x, y) of a picture taken at `scale`, compared. */
::testing::AssertionResult colourAt (const juce::Image& picture, int scale, int x, int y, juce::uint32 expected,
                                     int tolerance = 2)
{
    const auto seen = ruitest::probe (picture, scale, (float) x, (float) y);
    if (near (seen, juce::Colour (expected), tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") " << seen.toString() << ", expected "
                                         << juce::Colour (expected).toString();
}
}

TEST_F (WindowChromeTest, PlacesTheTitleBarButtonsOnTheLeftInTheOrderCloseMinimiseMaximise)
{
    constexpr auto close = juce::DocumentWindow::closeButton;
    constexpr auto minimise = juce::DocumentWindow::minimiseButton;
    constexpr auto maximise = juce::DocumentWindow::maximiseButton;

    struct PlacementCase
    {
        const char* name;
        int buttons;
        std::optional<Rect> close, minimise, maximise;
    };

    const PlacementCase cases[] = {
        { "all three", close | minimise | maximise, Rect (12, 13, 12, 12), Rect (32, 13, 12, 12), Rect (52, 13, 12, 12) },
        { "close only", close, Rect (12, 13, 12, 12), std::nullopt, std::nullopt },
        { "close and maximise", close | maximise, Rect (12, 13, 12, 12), std::nullopt, Rect (32, 13, 12, 12) },
        { "minimise and maximise", minimise | maximise, std::nullopt, Rect (12, 13, 12, 12), Rect (32, 13, 12, 12) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChromeWindow w (c.buttons, true);

        EXPECT_EQ (w.boundsOf (w.window.getCloseButton()), c.close);
        EXPECT_EQ (w.boundsOf (w.window.getMinimiseButton()), c.minimise);
        EXPECT_EQ (w.boundsOf (w.window.getMaximiseButton()), c.maximise);
    }
}

TEST_F (WindowChromeTest, MakesPictureButtonsOnlyForCloseMinimiseAndMaximise)
{
    KRStandaloneWindowLookAndFeel lookAndFeel;

    for (const auto type : { 3, 8, 0 })
    {
        SCOPED_TRACE (type);
        EXPECT_EQ (std::unique_ptr<juce::Button> (lookAndFeel.createDocumentWindowButton (type)), nullptr);
    }

    for (const auto type : { 1, 2, 4 })
    {
        SCOPED_TRACE (type);
        std::unique_ptr<juce::Button> made (lookAndFeel.createDocumentWindowButton (type));
        auto* button = dynamic_cast<juce::ImageButton*> (made.get());
        ASSERT_NE (button, nullptr);

        // Grey at rest; the hover picture (amber) while the pointer is over it
        // and, as a copy of its own, while it is pressed.
        const auto normal = button->getNormalImage(), over = button->getOverImage(), down = button->getDownImage();
        ASSERT_TRUE (normal.isValid() && over.isValid() && down.isValid());
        EXPECT_TRUE (colourAt (normal, 1, normal.getWidth() / 2, 2, 0xff5a5a5a, 24));
        EXPECT_TRUE (colourAt (over, 1, over.getWidth() / 2, 2, 0xffffa700, 24));
        EXPECT_NE (down.getPixelData(), over.getPixelData());
        EXPECT_EQ (down.getPixelAt (down.getWidth() / 2, 2), over.getPixelAt (over.getWidth() / 2, 2));
    }
}

TEST_F (WindowChromeTest, ShowsTheWindowsNameInItsTitleBarWithOrWithoutTheResizableFrameAt1xAnd2x)
{
    const auto title = juce::Colour (KRStandaloneWindowLookAndFeel::titleColour);

    for (const auto resizable : { true, false })
    {
        ChromeWindow w (juce::DocumentWindow::allButtons, resizable);
        const auto border = resizable ? 4 : 1;

        // Inactive: the buttons dimmed to 30 % over the bar.
        const auto inactive = w.window.createComponentSnapshot (w.window.getLocalBounds());
        EXPECT_TRUE (colourAt (inactive, 1, 18, 19, 0xff3a3a3a, 6));

        w.showAsActive();

        for (const auto scale : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (resizable ? "resizable" : "fixed") + " at " + juce::String (scale) + "x");
            const auto name = juce::String ("window-chrome-") + (resizable ? "resizable" : "fixed");
            const auto picture = ruitest::snapshotArtefact (w.window, name, scale);
            ASSERT_EQ (picture.getWidth(), windowWidth * scale);

            const auto at = [&] (int x, int y, juce::uint32 colour, int tolerance = 2) {
                return colourAt (picture, scale, x, y, colour, tolerance);
            };

            // The name, in its grey, in the middle of the bar; bar colour around it.
            const Rect titleArea (windowWidth / 2 - 60, border + 5, 120, 24);
            EXPECT_GT (ruitest::countPixels (picture, scale, titleArea, [&] (auto c) { return near (c, title, 6); }), 0);
            EXPECT_TRUE (at (windowWidth / 2 + 150, border + 8, 0xff2e2e2e));
            EXPECT_TRUE (at (windowWidth - 30, border + 17, 0xff2e2e2e));

            // The three buttons, grey at rest, at the table's places.
            for (const auto x : { 18, 38, 58 })
                EXPECT_TRUE (at (x, 19, 0xff5a5a5a, 24)) << "button at x " << x;

            // Rounded outside corners (the window is not opaque); the editor below the bar.
            EXPECT_TRUE (at (0, 0, 0x00000000, 0));
            EXPECT_TRUE (at (windowWidth / 2, 150, contentColour));

            if (resizable)
            {
                // The frame around the content, and its rounded bottom corners.
                EXPECT_TRUE (at (1, 150, 0xff2e2e2e));
                EXPECT_TRUE (at (windowWidth - 2, 150, 0xff2e2e2e));
                EXPECT_TRUE (at (0, windowHeight - 1, 0x00000000, 0));
            }
        }
    }
}

TEST_F (WindowChromeTest, ALongNameIsShortenedWithinTheTitleBar)
{
    ChromeWindow w (juce::DocumentWindow::allButtons, true, juce::String::repeatedString ("Velmora ", 40));
    w.showAsActive();
    const auto picture = ruitest::snapshotArtefact (w.window, "window-chrome-long-name", 1);

    // Shortened with an ellipsis: no title text among the buttons, nor as far
    // from the right edge; the text itself in the middle.
    const auto title = juce::Colour (KRStandaloneWindowLookAndFeel::titleColour);
    const auto isText = [] (juce::Colour c) { return c.getRed() > 0x80; };
    EXPECT_EQ (ruitest::countPixels (picture, 1, { 0, 6, 68, 26 }, isText), 0);
    EXPECT_EQ (ruitest::countPixels (picture, 1, { windowWidth - 68, 6, 68, 26 }, isText), 0);
    EXPECT_GT (ruitest::countPixels (picture, 1, { 200, 6, 200, 26 }, [&] (auto c) { return near (c, title, 6); }), 0);
}
