/*
 * Builds one row of the macro-mapping list, lays it out, and writes its edits straight into the
 * processor. When a drag on a number box ends, saveMin converts the two box fractions into the
 * parameter's stored macro range. It also records the raw fractions under the construction row's
 * name in the min and max trees, then sends a change message, and updateState follows. Deleting an
 * assignment restores the parameter's full macro range and removes the parameter from this row's
 * macro, then ends with the header's refresh.
 */
#include "plugincore/editor/MacroListComp.h"

#include "plugincore/editor/MacroComponent.h"
#include "plugincore/editor/MappingHeaderComponent.h"
#include "plugincore/editor/MappingRowParts.h"
#include "plugincore/processor/AudioProcessorBase.h"

#include <algorithm>

MacroListComp::MacroListComp (int row, KRPluginCore::AudioProcessorBase& p)
    : MappingListRow (row, p),
      constructionRow (row)
{
    addParts ({ &rowNumberLabel, &macroNameLabel, &parameterLabel });
    macroNameLabel.setEditable (true, false, false);
    // Losing focus keeps the typed text, so an edit ended by clicking elsewhere still renames the
    // macro.
    macroNameLabel.onTextChange = [this] { rename(); };

    // Saved once, when the drag ends, not on every value step; updateState then runs with the new
    // range in place.
    minimumBox.onDragEnd = [this] {
        saveMin (constructionRow);
        processor.updateState();
    };

    maximumBox.onDragEnd = [this] {
        saveMax (constructionRow);
        processor.updateState();
    };
}

MacroListComp::~MacroListComp() = default;

void MacroListComp::saveMin (int row)
{
    const auto index = processor.parameterMap.indexOf (parameterId);

    if (index < 0)
        return;

    // The ranges and the limits vectors share the index that indexOf returns for the parameter.
    auto& record = processor.parameterMap.parameterRanges[static_cast<size_t> (index)];
    const auto& limit = processor.parameterMap.parameterLimits[static_cast<size_t> (index)];
    const auto fromMin = static_cast<float> (minimumBox.getValue());
    const auto fromMax = static_cast<float> (maximumBox.getValue());

    // Only the message thread reads macro ranges (the macros are applied
    // there), so the record is written in place.
    const auto stored = KRUtilities::MacroMap::toStored (limit.macroMin, limit.macroMax, fromMin, fromMax);
    record.macroMin = stored.minimum;
    record.macroMax = stored.maximum;

    // The property name is the row number as text, e.g. row 2 writes property "2" in both trees;
    // the trees keep the boxes' fractions, not the converted range.
    const juce::Identifier name { juce::String (row) };
    processor.macroMap.macrosMinsTree.setProperty (name, minimumBox.getValue(), nullptr);
    processor.macroMap.macrosMaxesTree.setProperty (name, maximumBox.getValue(), nullptr);
    sendChangeMessage();
}

void MacroListComp::saveMax (int row)
{
    // Both limits are always saved together, so the maximum box reuses saveMin.
    saveMin (row);
}

void MacroListComp::storeBoxes()
{
    saveMin (constructionRow);
}

void MacroListComp::rename()
{
    // A row not yet filled keeps macroPosition at -1 and renames nothing, but the list model still
    // hears a change.
    if (juce::isPositiveAndBelow (macroPosition, 4))
        MacroComponent::renameMacro (processor.macroMap, macroPosition, storedMacroName, macroNameLabel.getText());

    sendChangeMessage();
}

void MacroListComp::deleteAssignment()
{
    const auto id = parameterId;
    // Looked up while the row is still in the hierarchy; the header's refresh comes last because
    // it may delete this row.
    auto* header = findParentComponentOfClass<MappingHeaderComponent>();
    auto& parameterMap = processor.parameterMap;

    if (const auto index = parameterMap.indexOf (id); index >= 0 && juce::isPositiveAndBelow (macroPosition, 4))
    {
        auto& record = parameterMap.parameterRanges[static_cast<size_t> (index)];
        const auto& limit = parameterMap.parameterLimits[static_cast<size_t> (index)];
        // Copying the limits back gives the parameter its full macro range again.
        record.macroMin = limit.macroMin;
        record.macroMax = limit.macroMax;

        if (auto* panel = MappingRowParts::findMainComponent (*this))
        {
            MappingRowParts::unmarkParameter (*panel, id, true);

            // Only this row's macro loses the parameter, even when another
            // macro carries the same name.
            auto& group = processor.macroMap.macroGroups[static_cast<size_t> (macroPosition)];
            std::erase (*group.parameters, id);
            // Emptied before saveMacro stores the group with its shortened list.
            group.tree->removeAllProperties (nullptr);
            processor.macroMap.saveMacro (group);
        }
    }

    if (header != nullptr)
        header->refreshAfterEdit();
}

void MacroListComp::resized()
{
    const auto w = static_cast<double> (getWidth());
    // Example at 500 × 40: y 4, unit 90, height 16; name label at x 15 (width 122), number at x 2
    // (width 15), parameter at x 137 (width 148), minimum at x 285 (width 90), and maximum at
    // int(90 × 1.23 + 285) = 395.
    const auto y = static_cast<int> (static_cast<float> (getHeight()) * 0.1f);
    const auto unit = 0.18 * w;
    const auto height = static_cast<int> (0.17791 * unit);

    macroNameLabel.setBounds (static_cast<int> (0.03 * w), y, static_cast<int> (1.36 * unit), height);
    rowNumberLabel.setBounds (static_cast<int> (0.14 * 0.03 * w), y, static_cast<int> (0.03 * w), height);
    parameterLabel.setBounds (macroNameLabel.getRight(), y, static_cast<int> (1.647 * unit), height);
    minimumBox.setBounds (parameterLabel.getRight(), y, static_cast<int> (unit), height);
    maximumBox.setBounds (static_cast<int> (minimumBox.getWidth() * 1.23 + minimumBox.getX()), y,
                          static_cast<int> (unit), height);

    finishLayout (0.02, 1.06, 0.26);
}
