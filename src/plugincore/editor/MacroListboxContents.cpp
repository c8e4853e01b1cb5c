#include "plugincore/editor/MacroListboxContents.h"

#include "plugincore/editor/MacroComponent.h"
#include "plugincore/editor/MacroListComp.h"
#include "plugincore/editor/MappingHeaderComponent.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/Palette.h"

MacroListboxContents::MacroListboxContents (KRPluginCore::AudioProcessorBase& p, MacroComponent* panel,
                                            MappingHeaderComponent* o)
    : processor (p),
      macroPanel (panel),
      owner (o)
{
}

void MacroListboxContents::populateMacroData (int position)
{
    const auto p = position == -1 ? 0 : position;
    rows.clear();

    if (! juce::isPositiveAndBelow (p, 4))
        return;

    const auto& labels = processor.macroMap.macroLabelsTree;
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
        rows.push_back ({ {}, name, id, range.minimum, range.maximum });
    }

    if (! rows.empty())
        processor.updateState();
}

int MacroListboxContents::getNumRows()
{
    return static_cast<int> (rows.size());
}

void MacroListboxContents::paintListBoxItem (int, juce::Graphics& g, int, int, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (palette::macroRowSelected);
}

juce::Component* MacroListboxContents::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (! juce::isPositiveAndBelow (row, static_cast<int> (rows.size())))
    {
        delete existing;
        return nullptr;
    }

    auto* component = dynamic_cast<MacroListComp*> (existing);

    if (component == nullptr)
    {
        delete existing;
        component = new MacroListComp (row, processor);
    }

    const auto& data = rows[(size_t) row];
    component->rowNumberLabel.setText (juce::String (row + 1), juce::dontSendNotification);
    component->macroPosition = owner != nullptr ? juce::jmax (0, owner->selectedMacro) : 0;
    component->macroNameLabel.setText (data.macroName, juce::dontSendNotification);
    component->storedMacroName = data.macroName;
    component->parameterLabel.setText (data.parameterId, juce::dontSendNotification);
    component->parameterId = data.parameterId;

    if (const auto* limit = processor.parameterMap.findLimit (data.parameterId))
    {
        const auto shown = KRUtilities::MacroMap::toProportions (limit->macroMin, limit->macroMax, data.minimum, data.maximum);

        for (auto* box : { &component->minimumBox, &component->maximumBox })
            box->setRange (0.0, 1.0, 0.001);

        component->minimumBox.setValue (shown.minimum, juce::sendNotificationAsync);
        component->maximumBox.setValue (shown.maximum, juce::sendNotificationAsync);
    }

    component->addChangeListener (this);
    return component;
}

void MacroListboxContents::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (macroPanel != nullptr)
        macroPanel->updateDialLabelNames();

    if (owner != nullptr)
        owner->refreshAfterEdit();
}
