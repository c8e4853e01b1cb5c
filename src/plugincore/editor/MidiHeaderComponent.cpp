/*
 * Runs the MIDI-learn panel. The constructor fills the list model from the processor's MIDI map
 * and sets up five column titles. `refreshPanel` rebuilds the rows, re-marks the controls and
 * reselects the learn target's row. `resized` lays out the body, the titles and the list in
 * proportion to the panel's width. Marking reads `midiMap.midiAssignments`, while `hasAssignments`
 * counts the properties of the channel tree.
 */
#include "plugincore/editor/MidiHeaderComponent.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "plugincore/editor/MainComponent.h"
#include "plugincore/editor/MappingMarks.h"
#include "plugincore/editor/MappingRowParts.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/ResizableImageOverlayComp.h"

#include <algorithm>

MidiHeaderComponent::MidiHeaderComponent (KRPluginCore::AudioProcessorBase& p)
    : MappingPanel (p, 0.95, 0.03),
      listModel (p)
{
    // The rows the processor already holds (a restored state, a preset).
    listModel.populateMidiListBoxData();

    setUpList (listModel, columnTitles, { "Channel", "CC Number", "Param Name", "Minimum", "Maximum" });
}

MidiHeaderComponent::~MidiHeaderComponent()
{
    // `listModel` is destroyed before the base class's `listBox`, so the list is detached here and
    // never calls a model that is already gone.
    listBox.setModel (nullptr);
}

bool MidiHeaderComponent::hasAssignments() const
{
    return processor.midiMap.midiChannelsTree.getNumProperties() > 0;
}

void MidiHeaderComponent::refreshPanel()
{
    listModel.populateMidiListBoxData();
    // Marks are set before `updateContent`, which then rebuilds the row components from the fresh
    // rows.
    assignMidiMapping();
    listBox.updateContent();

    const auto learnIndex = processor.midiMap.learnEntryIndex;
    // A `learnEntryIndex` of -1 means there is no learn target, so row 0 is selected instead.
    listBox.selectRow (learnIndex == -1 ? 0 : learnIndex);
}

void MidiHeaderComponent::assignMidiMapping()
{
    auto* panel = MappingRowParts::findMainComponent (*this);

    if (panel == nullptr)
        return;

    const auto& entries = processor.midiMap.midiAssignments;
    // A parameter counts as learned only when some entry names it and that entry's controller is
    // not -1.
    const auto isLearned = [&entries] (const juce::String& id) {
        const auto learns = [&id] (const KRUtilities::Vector3D& entry) { return entry.controller != -1 && entry.parameterId == id; };
        return std::any_of (entries.begin(), entries.end(), learns);
    };

    // Every control in the slider map is rewritten, so controls that have lost their controller
    // are unmarked here as well.
    for (const auto& [id, control] : panel->getSliderMap())
    {
        control->midiMapped = isLearned (control->getComponentID());

        if (auto* overlay = dynamic_cast<ResizableImageOverlayComp*> (control->mappingOverlay))
            MappingMarks::markControlOverlay (*overlay, control->midiMapped);
    }

    const auto picked = ExtendedCompMappingManager::getInstance().mappedList;

    for (auto* overlay : picked)
        MappingMarks::markWidgetOverlay (*overlay, isLearned (overlay->paramName));
}

void MidiHeaderComponent::resized()
{
    const auto w = static_cast<double> (getWidth());

    // Example for a 1000 px width: outer at x 230, y 0, 540 × 70. Inner, centred inside it, is
    // 529.2 × 59.5.
    outerPanel = { static_cast<float> (0.92 * 0.25 * w), static_cast<float> (0.01 * w - 10.0),
                   static_cast<float> (0.54 * w), static_cast<float> (0.07 * w) };
    innerPanel = outerPanel.withSizeKeepingCentre (outerPanel.getWidth() * 0.98f, outerPanel.getHeight() * 0.85f);

    headerFont.setHeight (static_cast<float> (0.0075 * w));

    const auto y = static_cast<int> (0.01 * w);
    const auto height = static_cast<int> (0.01 * w);
    const auto column = static_cast<int> (0.08 * w);
    // The binding order matches the order of the texts given in the constructor.
    auto& [channel, controller, parameter, minimum, maximum] = columnTitles;

    channel.setBounds (static_cast<int> (0.25 * w), y, column, height);
    controller.setBounds (channel.getRight() + 2, y, column, height);
    parameter.setBounds (controller.getRight() + 2, y, static_cast<int> (2 * 0.08 * w), height);
    minimum.setBounds (parameter.getRight() + 2, y, column, height);
    // The maximum title starts 1.25 column widths after the minimum's left edge. At 1000 px that
    // is 100 px, leaving a 20 px gap.
    maximum.setBounds (static_cast<int> (minimum.getX() + 1.25 * minimum.getWidth()), y, column, height);

    // Rows are 3.2 % of the body's width high. A 540 px body gives int(17.28) = 17 px.
    finishLayout (static_cast<int> (0.032 * outerPanel.getWidth()));
}
