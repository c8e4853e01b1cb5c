/*
 * Supplies the macro-mapping list with its rows and fills each row component. populateMacroData
 * turns the selected macro's parameter list into rows whose ranges are in parameter units. fillRow
 * converts those ranges back into 0..1 fractions for the row's number boxes. Rows report their
 * edits as change messages, which this model passes on to the dial labels and the header's
 * refresh.
 */
#include "plugincore/editor/MacroListboxContents.h"

#include "plugincore/editor/MacroComponent.h"
#include "plugincore/editor/MappingHeaderComponent.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/Palette.h"

MacroListboxContents::MacroListboxContents (KRPluginCore::AudioProcessorBase& p, MacroComponent* panel,
                                            MappingHeaderComponent* o)
    : MappingListModel (p, palette::macroRowSelected),
      macroPanel (panel),
      owner (o)
{
}

void MacroListboxContents::populateMacroData (int position)
{
    // -1 means no macro chosen yet and shows macro 0.
    const auto p = position == -1 ? 0 : position;
    // Cleared before the range check, so an out-of-range position leaves the list empty.
    rows.clear();

    if (! juce::isPositiveAndBelow (p, 4))
        return;

    const auto& labels = processor.macroMap.macroLabelsTree;
    // The name is the labels tree's property at index p; a tree with no more than p properties
    // gives the row an empty name.
    const auto name = p < labels.getNumProperties() ? labels.getProperty (labels.getPropertyName (p)).toString()
                                                    : juce::String();
    const auto& parameterMap = processor.parameterMap;

    for (const auto& id : *processor.macroMap.macroGroups[(size_t) p].parameters)
    {
        const auto index = parameterMap.indexOf (id);

        if (index < 0)
            continue;

        const auto& limit = parameterMap.parameterLimits[(size_t) index];
        const auto& record = parameterMap.parameterRanges[(size_t) index];
        const auto range = KRUtilities::MacroMap::toParameterUnits (limit.macroMin, limit.macroMax, record.macroMin,
                                                                    record.macroMax);
        // Each row carries the macro's name and the range in parameter units; the first field
        // stays empty.
        rows.push_back ({ {}, name, id, range.minimum, range.maximum });
    }

    // updateState runs only when the macro has at least one known parameter.
    if (! rows.empty())
        processor.updateState();
}

void MacroListboxContents::fillRow (MacroListComp& row, const MacroData& data)
{
    // The position comes from the header's current selection, not from the row data, with -1 read
    // as 0.
    row.macroPosition = owner != nullptr ? juce::jmax (0, owner->selectedMacro) : 0;
    row.macroNameLabel.setText (data.macroName, juce::dontSendNotification);
    row.storedMacroName = data.macroName;
    row.parameterLabel.setText (data.parameterId, juce::dontSendNotification);
    row.parameterId = data.parameterId;

    // A parameter without limits leaves the boxes as they were.
    if (const auto* limit = processor.parameterMap.findLimit (data.parameterId))
    {
        const auto shown = KRUtilities::MacroMap::toProportions (limit->macroMin, limit->macroMax, data.minimum, data.maximum);

        for (auto* box : { &row.minimumBox, &row.maximumBox })
            box->setRange (0.0, 1.0, 0.001);

        // Box listeners hear of the new values asynchronously, after the fill has returned.
        row.minimumBox.setValue (shown.minimum, juce::sendNotificationAsync);
        row.maximumBox.setValue (shown.maximum, juce::sendNotificationAsync);
    }
}

void MacroListboxContents::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (macroPanel != nullptr)
        macroPanel->updateDialLabelNames();

    if (owner != nullptr)
        owner->refreshAfterEdit();
}
