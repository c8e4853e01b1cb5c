/*
 * Holds the frame both mapping panels share. The constructor loads the handle picture and the
 * header font. `setUpList` keeps the panel type's title span and passes list and titles to
 * `MappingRowParts`. `finishLayout` gives the titles their font and places the list. `paint` draws
 * the handle and the body with its column rules. Both placement and painting read `outerPanel` and
 * `innerPanel`, so a panel type sets those first.
 */
#include "plugincore/editor/MappingPanel.h"

#include "plugincore/editor/MappingRowParts.h"
#include "rui_components/KRFonts.h"

MappingPanel::MappingPanel (KRPluginCore::AudioProcessorBase& p, double top, double thickness)
    : processor (p),
      handlePicture (MappingRowParts::handlePicture()),
      headerFont (rui_components::KRFonts::getMyriadProFont()),
      handleTop (top),
      handleThickness (thickness)
{
}

MappingPanel::~MappingPanel() = default;

void MappingPanel::setUpList (juce::ListBoxModel& model, std::span<juce::Label> columnTitles, const juce::StringArray& texts)
{
    titles = columnTitles;
    MappingRowParts::setUpListAndTitles (*this, listBox, model, titles.data(), texts);
}

void MappingPanel::finishLayout (int rowHeight)
{
    for (auto& title : titles)
        title.setFont (headerFont);

    MappingRowParts::placeList (listBox, outerPanel, innerPanel, rowHeight);

    // With no assignments the parent is not asked to lay itself out again.
    if (hasAssignments())
        if (auto* parent = getParentComponent())
            parent->resized();
}

void MappingPanel::paint (juce::Graphics& g)
{
    const auto w = static_cast<double> (getWidth());
    const auto h = static_cast<double> (getHeight());

    if (hasAssignments() && handlePicture.isValid())
    {
        // The handle is 6 % of the width long, starting at 47 %, so it is centred. Example for a
        // 1000 px panel: 60 px long at x 470. With `handleThickness` 0.03 it is int(1.8) = 1 px
        // thick.
        const juce::Rectangle<int> handle (static_cast<int> (w * 0.47), static_cast<int> (h * handleTop),
                                           static_cast<int> (w * 0.06), static_cast<int> (w * 0.06 * handleThickness));
        g.drawImage (handlePicture, handle.toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    juce::Array<const juce::Label*> titleLabels;

    for (auto& title : titles)
        titleLabels.add (&title);

    MappingRowParts::paintPanelBody (g, outerPanel, innerPanel, titleLabels);
}
