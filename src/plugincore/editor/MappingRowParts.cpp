/*
 * Gathers the helpers both mapping panels and their rows call: the skin pictures, setting up the
 * list and titles, painting the body, placing the list, and setting up the buttons. It also holds
 * the route from a row to the main component and the unmarking of a single parameter there.
 * `findMainComponent` climbs to the enclosing editor and then into its view. `unmarkParameter`
 * tries the main component's slider map first and falls back to the picked display-page overlays.
 */
#include "plugincore/editor/MappingRowParts.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "plugincore/editor/MainCompView.h"
#include "plugincore/editor/MainComponent.h"
#include "plugincore/editor/MappingMarks.h"
#include "plugincore/editor/PluginEditorBase.h"
#include "rui_components/Palette.h"
#include "rui_components/ResizableImageOverlayComp.h"

#include <VelmoraSkinPictures.h>

namespace MappingRowParts
{
juce::Image deletePicture()
{
    // `ImageCache` keeps the decoded picture, so every row that asks for it again is served from
    // the cache rather than decoding once more.
    return juce::ImageCache::getFromMemory (VelmoraSkinPictures::WasteBin_png, VelmoraSkinPictures::WasteBin_pngSize);
}

juce::Image swapPicture()
{
    return juce::ImageCache::getFromMemory (VelmoraSkinPictures::SwapIcon_png, VelmoraSkinPictures::SwapIcon_pngSize);
}

juce::Image handlePicture()
{
    return juce::ImageCache::getFromMemory (VelmoraSkinPictures::MappingHandle_png,
                                            VelmoraSkinPictures::MappingHandle_pngSize);
}

void setUpListAndTitles (juce::Component& panel, juce::ListBox& list, juce::ListBoxModel& model,
                         juce::Label* titles, const juce::StringArray& texts)
{
    panel.addAndMakeVisible (list);
    list.setModel (&model);
    list.getViewport()->setScrollBarsShown (false, false, true, false);
    list.setColour (juce::ListBox::backgroundColourId, palette::clear);

    // The loop count comes from `texts`, so `titles` must point at no fewer labels than there are
    // texts.
    for (int i = 0; i < texts.size(); ++i)
    {
        auto& title = titles[i];
        panel.addAndMakeVisible (title);
        title.setText (texts[i], juce::dontSendNotification);
        title.setJustificationType (juce::Justification::centred);
        title.setColour (juce::Label::textColourId, palette::mappingTitle);
    }
}

void paintPanelBody (juce::Graphics& g, juce::Rectangle<float> outer, juce::Rectangle<float> inner,
                     const juce::Array<const juce::Label*>& columnTitles)
{
    g.setColour (palette::mappingPanel);
    g.fillRect (outer);
    g.setColour (palette::mappingRowLine);
    g.fillRect (inner);

    if (columnTitles.isEmpty())
        return;

    g.setColour (palette::mappingDivider);
    const auto top = inner.getY(), bottom = inner.getBottom();

    for (auto* title : columnTitles)
        g.drawVerticalLine (title->getX(), top, bottom);

    // Starts two from the end, so only the last two titles get a right-edge rule. With five titles
    // that is indices 3 and 4; with one title, `jmax` keeps the start at 0.
    for (int i = juce::jmax (0, columnTitles.size() - 2); i < columnTitles.size(); ++i)
        g.drawVerticalLine (columnTitles[i]->getRight(), top, bottom);

    // The rule under the titles lies 2 px below the first title and spans the inner panel's width.
    g.drawHorizontalLine (columnTitles[0]->getBottom() + 2, inner.getX(), inner.getRight());
}

void placeList (juce::ListBox& list, juce::Rectangle<float> outer, juce::Rectangle<float> inner, int rowHeight)
{
    // `jmax` keeps the row height at least 1 px. A layout at zero width would otherwise compute 0.
    list.setRowHeight (juce::jmax (1, rowHeight));
    // The list starts 25 % down `outer` and is 70 % of its height. Example: outer at y 10, 100
    // high, gives a list at y 35, 70 high.
    list.setBounds (static_cast<int> (inner.getX()), static_cast<int> (outer.getY() + 0.25 * outer.getHeight()),
                    static_cast<int> (inner.getWidth()), static_cast<int> (0.7 * outer.getHeight()));
}

void setUpButton (juce::Component& owner, juce::ImageButton& button, const juce::Image& picture)
{
    owner.addAndMakeVisible (button);
    button.setClickingTogglesState (false);
    button.setImages (false, true, true,
                      picture, 1.0f, palette::clear,
                      picture, 0.8f, palette::clear,
                      picture, 1.0f, palette::clear, 0.0f);
}

MainComponent* findMainComponent (juce::Component& component)
{
    auto* editor = component.findParentComponentOfClass<KRPluginCore::PluginEditorBase>();

    if (editor == nullptr)
        return nullptr;

    // If either cast fails there is no main component to return, and the caller gets null.
    auto* view = dynamic_cast<MainCompView*> (editor->getMainViewComp());
    return view == nullptr ? nullptr : dynamic_cast<MainComponent*> (view->viewedComponent);
}

void unmarkParameter (MainComponent& panel, const juce::String& id, bool macroMark)
{
    if (const auto found = panel.getSliderMap().find (id); found != panel.getSliderMap().end())
    {
        auto& control = *found->second;
        (macroMark ? control.macroMapped : control.midiMapped) = false;

        if (auto* overlay = dynamic_cast<ResizableImageOverlayComp*> (control.mappingOverlay))
            MappingMarks::markControlOverlay (*overlay, false);

        // A control found in the slider map ends the search; the display-page overlays are not
        // looked at.
        return;
    }

    for (auto* overlay : ExtendedCompMappingManager::getInstance().mappedList)
    {
        if (overlay->paramName != id)
            continue;

        // The `assigned` flag is cleared only for macro marks; a MIDI unmark leaves it as it is.
        if (macroMark)
            overlay->assigned = false;

        MappingMarks::markWidgetOverlay (*overlay, false);
        return;
    }
}
} // namespace MappingRowParts
