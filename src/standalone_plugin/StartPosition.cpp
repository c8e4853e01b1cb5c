#include "standalone_plugin/StartPosition.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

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

namespace
{
// No desktop reaches this far; a damaged settings file can, and near the
// int limits the rectangle arithmetic would overflow.
constexpr int farthestCoordinate = 1'000'000;

bool plausible (int c)
{
    return c >= -farthestCoordinate && c <= farthestCoordinate;
}

/** The position of `bounds` kept on the display chosen by
    `findDisplayForBounds`, clamped into its user area (the left/top edge
    wins when the bounds are larger than the area). */
juce::Point<int> keptOnItsDisplay (juce::Rectangle<int> bounds, const std::vector<DisplayArea>& displays)
{
    const auto area = displays[(size_t) findDisplayForBounds (displays, bounds)].userArea;

    return { juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - bounds.getWidth()), bounds.getX()),
             juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - bounds.getHeight()), bounds.getY()) };
}
}

juce::Point<int> chooseStartPosition (int savedX, int savedY, juce::Point<int> size, const std::vector<DisplayArea>& displays)
{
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

    return keptOnItsDisplay ({ savedX, savedY, size.x, size.y }, displays);
}

namespace
{
/** The largest size the window takes (`sizeTaken`) no larger than `area`,
    for a window of `size`: `size` itself when it fits. A request the
    content makes larger (its proportions) is scaled down until the size
    taken fits; one it cannot make small enough gives its smallest. */
juce::Point<int> fittedSize (juce::Point<int> size, juce::Rectangle<int> area, const SizeTaken& sizeTaken)
{
    if (size.x <= area.getWidth() && size.y <= area.getHeight())
        return size;

    juce::Point<int> request (juce::jmin (size.x, area.getWidth()), juce::jmin (size.y, area.getHeight()));
    auto taken = sizeTaken (request);

    for (int attempt = 0; attempt < 16 && (taken.x > area.getWidth() || taken.y > area.getHeight()); ++attempt)
    {
        const auto scale = juce::jmin ((double) area.getWidth() / juce::jmax (1, taken.x),
                                       (double) area.getHeight() / juce::jmax (1, taken.y));
        const juce::Point<int> smaller ((int) std::lround (request.x * scale), (int) std::lround (request.y * scale));
        const auto next = smaller == request ? request - juce::Point<int> (1, 1) : smaller;

        if (next.x < 1 || next.y < 1)
            break;

        request = next;
        taken = sizeTaken (request);
    }

    return taken;
}
}

juce::Rectangle<int> chooseStartBounds (int savedX, int savedY, juce::Point<int> size,
                                        const std::vector<DisplayArea>& displays, const SizeTaken& sizeTaken)
{
    const auto position = chooseStartPosition (savedX, savedY, size, displays);

    if (displays.empty())
        return { position.x, position.y, size.x, size.y };

    const auto area = displays[(size_t) findDisplayForBounds (displays, { position.x, position.y, size.x, size.y })].userArea;
    const auto fitted = fittedSize (size, area, sizeTaken);
    const auto placed = chooseStartPosition (savedX, savedY, fitted, displays);
    return { placed.x, placed.y, fitted.x, fitted.y };
}

std::optional<juce::Rectangle<int>> restoredBoundsBeforeMaximise (const juce::String& stored, const std::vector<DisplayArea>& displays)
{
    const auto numbers = juce::StringArray::fromTokens (stored, " ", {});

    if (numbers.size() != 4)
        return {};

    int values[4] {};

    for (int i = 0; i < 4; ++i)
    {
        const auto& n = numbers[i];
        const auto digits = n.startsWithChar ('-') ? n.substring (1) : n;

        if (digits.isEmpty() || digits.length() > 7 || ! digits.containsOnly ("0123456789"))
            return {};

        values[i] = n.getIntValue();

        if (! plausible (values[i]))
            return {};
    }

    juce::Rectangle<int> bounds (values[0], values[1], values[2], values[3]);

    if (bounds.isEmpty())
        return {};

    if (displays.empty())
        return bounds;

    const auto area = displays[(size_t) findDisplayForBounds (displays, bounds)].userArea;
    bounds.setSize (juce::jmin (bounds.getWidth(), area.getWidth()), juce::jmin (bounds.getHeight(), area.getHeight()));
    return bounds.withPosition (keptOnItsDisplay (bounds, displays));
}

bool takesMaximisedSize (juce::Rectangle<int> bounds, const std::vector<DisplayArea>& displays, const SizeTaken& sizeTaken)
{
    if (displays.empty())
        return false;

    const auto area = displays[(size_t) findDisplayForBounds (displays, bounds)].userArea;
    const auto shown = sizeTaken ({ juce::jmin (bounds.getWidth(), area.getWidth()), juce::jmin (bounds.getHeight(), area.getHeight()) });
    const auto maximised = sizeTaken ({ area.getWidth(), area.getHeight() });

    return shown.x >= maximised.x && shown.y >= maximised.y;
}

namespace
{
/** A window of `defaultSize`, no larger than the user area of the display
    of `window`, centred in that area; nothing without a size or displays. */
std::optional<juce::Rectangle<int>> defaultSizeCentred (juce::Rectangle<int> window, std::optional<juce::Point<int>> defaultSize,
                                                        const std::vector<DisplayArea>& displays)
{
    if (! defaultSize.has_value() || displays.empty())
        return {};

    const auto area = displays[(size_t) findDisplayForBounds (displays, window)].userArea;
    const auto w = juce::jmin (defaultSize->x, area.getWidth()), h = juce::jmin (defaultSize->y, area.getHeight());
    return juce::Rectangle<int> (area.getX() + area.getWidth() / 2 - w / 2, area.getY() + area.getHeight() / 2 - h / 2, w, h);
}
}

std::optional<juce::Rectangle<int>> boundsBeforeMaximiseAtStart (const juce::String& stored, juce::Rectangle<int> window,
                                                                 std::optional<juce::Point<int>> defaultSize,
                                                                 const std::vector<DisplayArea>& displays,
                                                                 const SizeTaken& sizeTaken)
{
    if (auto kept = restoredBoundsBeforeMaximise (stored, displays))
    {
        // At a size the window cannot take (a damaged file) the press would
        // show it between two sizes for a moment, and a window manager may
        // keep the one it saw first; so the size it takes, kept on the display.
        const auto size = sizeTaken ({ kept->getWidth(), kept->getHeight() });
        kept->setSize (size.x, size.y);

        if (! displays.empty())
            kept->setPosition (keptOnItsDisplay (*kept, displays));

        // Kept bounds as large as the maximised window (kept on a larger
        // display, or damaged) would leave the button without a visible
        // effect: as good as none.
        if (! takesMaximisedSize (*kept, displays, sizeTaken))
            return kept;
    }

    if (! takesMaximisedSize (window, displays, sizeTaken))
        return {};

    return defaultSizeCentred (window, defaultSize, displays);
}

juce::Rectangle<int> boundsToKeepAtMaximise (juce::Rectangle<int> window, std::optional<juce::Point<int>> defaultSize,
                                             const std::vector<DisplayArea>& displays, const SizeTaken& sizeTaken)
{
    if (! takesMaximisedSize (window, displays, sizeTaken))
        return window;

    return defaultSizeCentred (window, defaultSize, displays).value_or (window);
}
}
