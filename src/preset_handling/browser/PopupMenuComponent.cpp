/*
 * Builds the search drop-down's four option panes, tells each one the filter family of its chips,
 * and stacks them at their required heights. The viewport wrapper sizes the menu to the viewport's
 * usable width and to the panes' total height, so the viewport scrolls over the whole stack.
 */
#include "preset_handling/browser/PopupMenuComponent.h"

#include "rui_components/Palette.h"

PopupMenuComponent::PopupMenuComponent (KRPresetHandler* presetStore, PresetBrowser* owner)
    : store (presetStore)
{
    // The style pane offers genres, characteristics and styles together; its
    // owner names the family of each suggestion.
    const std::pair<const char*, FilterFamily> panes[] = {
        { "FILTER BY TYPE", FilterFamily::type },
        { "FILTER BY STYLE", FilterFamily::style },
        { "FILTER BY BANK", FilterFamily::bank },
        { "FILTER BY DESIGNER", FilterFamily::designer },
    };

    for (const auto& [title, family] : panes)
    {
        auto* pane = filterPanes.add (new SearchOptionHolderComp (SearchStyleOption::ownerSupplied, title, store, false, false, owner));
        pane->filterFamily = family;
        addAndMakeVisible (pane);
    }
}

PopupMenuComponent::~PopupMenuComponent() = default;

int PopupMenuComponent::getRequiredHeight (int width) const
{
    int height = 0;

    for (auto* pane : filterPanes)
        if (const int h = pane->getRequiredHeight (width); h >= 1)
            height += h + 10;

    return height;
}

void PopupMenuComponent::resized()
{
    // The setSize at the end can call resized again; the flag, reset when this call returns, makes
    // that nested call return at once.
    if (layingOut)
        return;

    const juce::ScopedValueSetter<bool> inProgress (layingOut, true);

    const int w = getWidth(), totalHeight = getHeight();
    const int h1 = filterPanes[0]->getRequiredHeight (w);
    const int h2 = filterPanes[1]->getRequiredHeight (w);
    const int h3 = filterPanes[2]->getRequiredHeight (w);
    const int h4 = filterPanes[3]->getRequiredHeight (w);

    filterPanes[0]->setBounds (0, 10, w, h1);

    // An empty type pane leaves the style pane at the top margin.
    int y = h1 < 1 ? 10 : h1 + 20;
    filterPanes[1]->setBounds (0, y, w, h2);

    if (totalHeight < filterPanes[1]->getBottom())
    {
        // The style pane shrinks when it would run past the bottom and there is room. With a
        // height of 300, a 100-high type pane and a 250-high style pane, the style pane sits at
        // 120 with height 140 and ends at 260, and the bank pane goes to 270.
        if (totalHeight - h1 > 60)
        {
            filterPanes[1]->setSize (w, totalHeight - h1 - 60);
            y += totalHeight - h1 - 50;
        }
    }
    else
    {
        y += h2 + 10;
    }

    filterPanes[2]->setBounds (0, y, w, h3);
    y += h3 + 10;

    // The menu grows to hold the bank pane when that pane runs past the menu's bottom.
    if (totalHeight < filterPanes[2]->getBottom())
        setSize (w, filterPanes[2]->getBottom());

    filterPanes[3]->setBounds (0, y, w, h4);
}

//==============================================================================
PopupMenuComponentViewport::PopupMenuComponentViewport (KRPresetHandler* store, PresetBrowser& owner)
    : menu (store, &owner)
{
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&menu, false);
}

PopupMenuComponentViewport::~PopupMenuComponentViewport() = default;

void PopupMenuComponentViewport::paint (juce::Graphics& g)
{
    g.fillAll (palette::browserSide);
}

void PopupMenuComponentViewport::resized()
{
    viewport.setBounds (getLocalBounds());
    // The area the viewport can show, not the part of the menu it shows now:
    // that is nothing while the menu is still 0 wide.
    const int width = viewport.getMaximumVisibleWidth() - 10;
    // The position is kept, because the viewport moves the menu as it scrolls.
    menu.setBounds (menu.getX(), menu.getY(), width, menu.getRequiredHeight (width));
}
