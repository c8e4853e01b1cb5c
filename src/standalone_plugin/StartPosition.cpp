#include "standalone_plugin/StartPosition.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "standalone_plugin/SettingsKeys.h"

namespace standalone
{
std::vector<DisplayArea> currentDisplays()
{
    std::vector<DisplayArea> result;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        result.push_back ({ display.totalArea, display.userArea, display.isMain });

    return result;
}

int findDisplayForBounds (const std::vector<DisplayArea>& displays, juce::Rectangle<int> bounds)
{
    int best = -1;
    long long bestArea = -1;

    for (size_t i = 0; i < displays.size(); ++i)
    {
        const auto overlap = displays[i].totalArea.getIntersection (bounds);
        const auto area = (long long) overlap.getWidth() * (long long) overlap.getHeight();

        if (area >= bestArea)
        {
            best = (int) i;
            bestArea = area;
        }
    }

    return best;
}

juce::Point<int> chooseStartPosition (int savedX, int savedY, juce::Point<int> size, const std::vector<DisplayArea>& displays)
{
    // No desktop reaches this far; a damaged settings file can, and near the
    // int limits the rectangle arithmetic below would overflow.
    constexpr int farthestCoordinate = 1'000'000;
    const auto plausible = [] (int c) { return c >= -farthestCoordinate && c <= farthestCoordinate; };

    const bool hasSavedPosition = savedX != settingskeys::noSavedPosition && savedY != settingskeys::noSavedPosition
                               && plausible (savedX) && plausible (savedY);

    if (displays.empty())
        return hasSavedPosition ? juce::Point<int> (savedX, savedY) : juce::Point<int>();

    if (! hasSavedPosition)
    {
        auto main = std::find_if (displays.begin(), displays.end(), [] (const auto& d) { return d.isMain; });
        const auto area = (main != displays.end() ? *main : displays.front()).userArea;

        return { area.getX() + area.getWidth() / 2 - size.x / 2,
                 area.getY() + area.getHeight() / 2 - size.y / 2 };
    }

    const auto index = findDisplayForBounds (displays, { savedX, savedY, size.x, size.y });
    const auto area = displays[(size_t) index].userArea;

    return { juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - size.x), savedX),
             juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - size.y), savedY) };
}
}
