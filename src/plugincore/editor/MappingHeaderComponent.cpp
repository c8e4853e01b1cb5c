/*
 * Lays out the macro-mapping panel (macro dials, column titles and the assignment list) and keeps
 * the marks on mapped controls in step with the selected macro. Change messages from the dials and
 * from the list model end in refreshAfterEdit. That call picks the selected macro from the Map
 * flags and rebuilds the rows. It then re-marks every control and widget overlay, relabels the
 * dials and lays the panel out again.
 */
#include "plugincore/editor/MappingHeaderComponent.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "plugincore/editor/MainComponent.h"
#include "plugincore/editor/MappingMarks.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/ResizableImageOverlayComp.h"

#include <algorithm>

MappingHeaderComponent::MappingHeaderComponent (KRPluginCore::AudioProcessorBase& p, MainComponent& owner)
    : MappingPanel (p, 0.92, 0.029),
      mainComponent (owner),
      macroComponent (p, owner),
      listModel (p, &macroComponent, this)
{
    addAndMakeVisible (macroComponent);
    setUpList (listModel, columnTitles, { "MACRO NAME", "NAME", "MINIMUM", "MAXIMUM" });
    macroComponent.addChangeListener (this);
}

MappingHeaderComponent::~MappingHeaderComponent()
{
    // The listener is removed and the model detached first, so no callback reaches a panel whose
    // members are being destroyed.
    macroComponent.removeChangeListener (this);
    controlList.clear();
    listBox.setModel (nullptr);
}

bool MappingHeaderComponent::hasAssignments() const
{
    const auto& groups = processor.macroMap.macroGroups;
    return std::any_of (groups.begin(), groups.end(), [] (const auto& group) { return ! group.parameters->empty(); });
}

void MappingHeaderComponent::chooseSelectedMacro()
{
    // The first raised flag wins; with none raised, selectedMacro keeps its old value.
    for (int i = 0; i < mainComponent.macroMapFlagList.size(); ++i)
    {
        if (*mainComponent.macroMapFlagList[i])
        {
            selectedMacro = i;
            return;
        }
    }
}

void MappingHeaderComponent::refreshAfterEdit()
{
    // Selection comes first, since both the rows and the marks are built for selectedMacro.
    chooseSelectedMacro();
    listModel.populateMacroData (selectedMacro);
    assignMacroMapping();
    macroComponent.updateDialLabelNames();
    resized();
}

void MappingHeaderComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshAfterEdit();
}

void MappingHeaderComponent::assignMacroMapping()
{
    // -1, no macro chosen yet, marks against macro 0.
    const auto position = juce::jmax (0, selectedMacro);
    const auto& assigned = *processor.macroMap.macroGroups[(size_t) position].parameters;
    const auto isAssigned = [&assigned] (const juce::String& id) { return std::find (assigned.begin(), assigned.end(), id) != assigned.end(); };

    controlList.clear();

    for (const auto& [id, control] : mainComponent.getSliderMap())
    {
        // Radio options share a key but are separate controls; addIfNotAlreadyThere keeps each
        // pointer once.
        controlList.addIfNotAlreadyThere (control);
        // Matched by component ID, which bindControl sets to the parameter identifier.
        control->macroMapped = isAssigned (control->getComponentID());

        if (auto* overlay = dynamic_cast<ResizableImageOverlayComp*> (control->mappingOverlay))
            MappingMarks::markControlOverlay (*overlay, control->macroMapped);
    }

    // A copy of the registry's overlay list is walked.
    const auto overlays = ExtendedCompMappingManager::getInstance().overlayList;

    for (auto* overlay : overlays)
    {
        overlay->assigned = isAssigned (overlay->paramName);
        MappingMarks::markWidgetOverlay (*overlay, overlay->assigned);
    }
}

void MappingHeaderComponent::resized()
{
    const auto w = static_cast<double> (getWidth());
    const auto master = macroComponent.showToggle.getToggleState();

    // Example at w = 1000 with the toggle on: dials at (120, 10, 250, 70), outer panel (382.5, 10,
    // 500, 70), and inner panel 490 × 59.5, centred with its top at 15.25.
    macroComponent.setBounds (static_cast<int> (static_cast<float> (w * (master ? 0.12 : 0.37))),
                              static_cast<int> (static_cast<float> (w * 0.01)),
                              static_cast<int> (static_cast<float> (w * 0.25)),
                              static_cast<int> (static_cast<float> (w * 0.07)));

    const auto dials = macroComponent.getBounds().toFloat();
    // With the toggle off, the outer panel starts at x = w, the panel's right edge.
    outerPanel = { master ? dials.getX() + 1.05f * dials.getWidth() : static_cast<float> (w), dials.getY(),
                   2.0f * dials.getWidth(), dials.getHeight() };
    innerPanel = outerPanel.withSizeKeepingCentre (outerPanel.getWidth() * 0.98f, outerPanel.getHeight() * 0.85f);

    headerFont.setHeight (static_cast<float> (w * 0.009));

    // For that example: y = int(15.25 × 1.18) = 17 and height 10; the titles sit at x 401 (width
    // 120), 521 (145), 666 (86) and 773 (86).
    const auto y = static_cast<int> (innerPanel.getY() * 1.18);
    const auto height = static_cast<int> (w * 0.01);
    auto& [macroName, name, minimum, maximum] = columnTitles;

    macroName.setBounds (static_cast<int> (outerPanel.getX() * 1.05), y, static_cast<int> (w * 0.12), height);
    name.setBounds (macroName.getRight(), y, static_cast<int> (w * 0.12 * 1.215), height);
    minimum.setBounds (name.getRight(), y, static_cast<int> (w * 0.12 * 0.72), height);
    maximum.setBounds (static_cast<int> (minimum.getX() + 1.25 * minimum.getWidth()), y, minimum.getWidth(), height);

    // For that example, int(70 × 0.33 × 0.7) = 16.
    finishLayout (static_cast<int> (outerPanel.getHeight() * 0.33 * 0.7));
}
