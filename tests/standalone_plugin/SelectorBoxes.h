#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

/** Finding the framework device selector's parts, which have no names. */
namespace selectorboxes
{
/** Every component of the type below `root`, depth first. */
template <typename ComponentType>
std::vector<ComponentType*> findAll (juce::Component& root)
{
    std::vector<ComponentType*> found;

    for (auto* child : root.getChildren())
    {
        if (auto* c = dynamic_cast<ComponentType*> (child))
            found.push_back (c);

        for (auto* below : findAll<ComponentType> (*child))
            found.push_back (below);
    }

    return found;
}

/** The combo box below `root` that offers an item starting with `text`, and
    that item's id. */
inline std::pair<juce::ComboBox*, int> comboOffering (juce::Component& root, const juce::String& text)
{
    for (auto* combo : findAll<juce::ComboBox> (root))
        for (int i = 0; i < combo->getNumItems(); ++i)
            if (combo->getItemText (i).startsWith (text))
                return { combo, combo->getItemId (i) };

    return { nullptr, 0 };
}

/** What the box below `root` whose items end with `itemEnding` shows ("ms)":
    the buffer sizes, " Hz": the rates); "(no box)" when there is none. */
inline juce::String shownInBox (juce::Component& root, const juce::String& itemEnding)
{
    for (auto* combo : findAll<juce::ComboBox> (root))
        if (combo->getNumItems() > 0 && combo->getItemText (0).endsWith (itemEnding))
            return combo->getText();

    return "(no box)";
}
} // namespace selectorboxes
