/*
 * Lays out one filter pane per preset type in rows of three equal columns, and wraps that list in
 * a vertically scrolling viewport. A single `layOut` pass both measures and places the panes, so
 * the height the viewport is given always matches what `resized` then places. The viewport sets
 * the list's width from its own visible width and its height from `getRequiredHeight` at that
 * width.
 */
#include "preset_handling/browser/TypesComp.h"

#include "preset_handling/browser/PresetTypes.h"

TypesComp::TypesComp (KRPresetHandler* presetStore, PresetBrowser& owner)
    : store (presetStore)
{
    // One pane per key, in the order `presettypes::keysInOrder` gives them; the panes are owned by
    // `typePanes`.
    for (const auto& type : presettypes::keysInOrder (*store))
        addAndMakeVisible (typePanes.add (new SearchOptionHolderComp (SearchStyleOption::subtypes, type, store, false, true, &owner)));
}

TypesComp::~TypesComp() = default;

int TypesComp::layOut (int width, bool place) const
{
    if (typePanes.isEmpty())
        return 0;

    const int column = width / 3;
    int x = 0, y = 0, remaining = width, rowHeight = 0;

    for (auto* pane : typePanes)
    {
        // A row wraps once less than one column is left. At width 301 the column is 100, and after
        // three panes 1 remains, so the fourth pane starts a new row.
        if (remaining < column)
        {
            y += rowHeight + 20;
            x = 0;
            remaining = width;
            rowHeight = 0;
        }

        const int h = pane->getRequiredHeight (column);

        if (place)
            pane->setBounds (x, y, column, h);

        x += column;
        remaining -= column;
        rowHeight = juce::jmax (rowHeight, h);
    }

    // With panes of heights 40, 60, 50, 30 and 70 at width 300, the first row is 60 high, the
    // second starts at 80, and 150 is returned.
    return y + rowHeight;
}

int TypesComp::getRequiredHeight (int width) const
{
    // Measures only: nothing is moved.
    return layOut (width, false);
}

void TypesComp::resized()
{
    layOut (getWidth(), true);
}

//==============================================================================
TypesCompViewport::TypesCompViewport (KRPresetHandler* store, PresetBrowser& owner)
    : types (store, owner)
{
    addAndMakeVisible (types);
    addAndMakeVisible (viewport);
    // The viewport does not own `types`, which is a member of this holder.
    viewport.setViewedComponent (&types, false);
}

TypesCompViewport::~TypesCompViewport() = default;

void TypesCompViewport::resized()
{
    viewport.setBounds (getLocalBounds());
    // The same width is used for the bounds and for the height query, so the rows measured are the
    // rows placed.
    const int width = viewport.getMaximumVisibleWidth() - 10;
    types.setBounds (types.getX(), types.getY(), width, types.getRequiredHeight (width));
}
