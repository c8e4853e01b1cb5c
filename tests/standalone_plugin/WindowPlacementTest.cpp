// Where the program's window starts on the display: the kept position and
// the first, centred one, with the window's frame.

#include <gtest/gtest.h>

#include "ProgramWindow.h"
#include "standalone_plugin/SettingsKeys.h"
#include "support/StagedResources.h"

#include <optional>

namespace keys = standalone::settingskeys;

namespace juce
{
// Failure messages show a point as "x, y", not as its bytes.
inline void PrintTo (const Point<int>& p, std::ostream* os)
{
    *os << p.toString();
}
} // namespace juce

// A position kept at an edge of the screen (where the window last stood,
// wholly on it), a little over one or far past one (a screen that has
// shrunk since) gives a window that lies wholly on the screen, its frame
// too, against the edge; with none kept, the window with its frame is
// centred.
TEST (WindowPlacement, AKeptWindowStartsWhollyOnTheScreenFrameIncludedAndTheFirstIsCentred)
{
    testsupport::StagedResources resources { juce::File (VELMORA_TEST_RESOURCES_DIR) };
    if (! resources.available)
        GTEST_SKIP() << "no staged resources at " << resources.staged.getFullPathName();
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    testsupport::AsTheStandaloneProgram standalone;
    testsupport::FakeAudioSystem audio;
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

    // The window's size with its frame, from a first start.
    const auto firstBounds = testsupport::makeProgramWindow (audio)->getBounds();
    const juce::Point<int> size { firstBounds.getWidth(), firstBounds.getHeight() };

    const struct
    {
        const char* name;
        int x, y;                                 // kept; noSavedPosition for none
        std::optional<juce::Point<int>> expected; // none: centred
    } cases[] = {
        { "none kept: centred", keys::noSavedPosition, keys::noSavedPosition, std::nullopt },
        { "at the right edge", screen.getRight() - size.x, 100, juce::Point<int> (screen.getRight() - size.x, 100) },
        { "at the bottom edge", 100, screen.getBottom() - size.y, juce::Point<int> (100, screen.getBottom() - size.y) },
        { "at the bottom-right corner", screen.getRight() - size.x, screen.getBottom() - size.y, screen.getBottomRight() - size },
        { "3 px over the right edge", screen.getRight() - size.x + 3, 100, juce::Point<int> (screen.getRight() - size.x, 100) },
        { "3 px over the bottom edge", 100, screen.getBottom() - size.y + 3, juce::Point<int> (100, screen.getBottom() - size.y) },
        { "past the right edge", screen.getRight() + 500, 100, juce::Point<int> (screen.getRight() - size.x, 100) },
        { "past the bottom edge", 100, screen.getBottom() + 500, juce::Point<int> (100, screen.getBottom() - size.y) },
        { "past the left edge", screen.getX() - 500, 100, juce::Point<int> (screen.getX(), 100) },
        { "past the top edge", 100, screen.getY() - 500, juce::Point<int> (100, screen.getY()) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::PropertySet settings;
        if (c.x != keys::noSavedPosition)
        {
            settings.setValue (keys::windowX, c.x);
            settings.setValue (keys::windowY, c.y);
        }

        const auto bounds = testsupport::makeProgramWindow (audio, &settings)->getBounds();
        EXPECT_EQ (bounds.getWidth(), size.x);
        EXPECT_EQ (bounds.getHeight(), size.y);
        EXPECT_TRUE (screen.contains (bounds)) << bounds.toString() << " on a screen of " << screen.toString();

        if (c.expected.has_value())
            EXPECT_EQ (bounds.getPosition(), *c.expected);
        else
            EXPECT_EQ (bounds.getCentre(), screen.getCentre()) << bounds.toString();
    }
}
