#include "plugincore/editor/MidiListboxContents.h"

#include "plugincore/editor/MidiListComp.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/Palette.h"

MidiListboxContents::MidiListboxContents (KRPluginCore::AudioProcessorBase& p)
    : processor (p)
{
}

juce::String MidiListboxContents::numberText (int number)
{
    return number == -1 ? juce::String ("-") : juce::String (number);
}

void MidiListboxContents::populateMidiListBoxData()
{
    rows.clear();

    for (const auto& entry : processor.midiMap.midiAssignments)
    {
        MidiData row { numberText (entry.channel), numberText (entry.controller), entry.parameterId };

        if (const auto* record = processor.parameterMap.findRange (entry.parameterId))
        {
            row.minimum = record->minValue;
            row.maximum = record->maxValue;
        }

        rows.push_back (row);
    }
}

int MidiListboxContents::getNumRows()
{
    return static_cast<int> (rows.size());
}

void MidiListboxContents::paintListBoxItem (int, juce::Graphics& g, int, int, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (palette::accentRow);
}

juce::Component* MidiListboxContents::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (! juce::isPositiveAndBelow (row, static_cast<int> (rows.size())))
    {
        // The list shows an empty slot there: a row left from before (the
        // last one deleted, say) must not stay on screen.
        delete existing;
        return nullptr;
    }

    auto* component = dynamic_cast<MidiListComp*> (existing);

    if (component == nullptr)
    {
        delete existing;
        component = new MidiListComp (row, processor);
    }

    const auto& data = rows[static_cast<size_t> (row)];
    component->rowNumberLabel.setText (juce::String (row + 1), juce::dontSendNotification);
    component->channelLabel.setText (data.channel, juce::dontSendNotification);
    component->controllerLabel.setText (data.controller, juce::dontSendNotification);
    component->parameterLabel.setText (data.parameter, juce::dontSendNotification);

    // The boxes span the full range, so a narrowed range can be widened
    // again; an empty full range would make no slider range at all.
    if (const auto* limit = processor.parameterMap.findLimit (data.parameter); limit != nullptr && limit->minValue < limit->maxValue)
        for (auto* box : { &component->minimumBox, &component->maximumBox })
            box->setRange (limit->minValue, limit->maxValue, 0.1);

    component->minimumBox.setValue (data.minimum, juce::sendNotificationAsync);
    component->maximumBox.setValue (data.maximum, juce::sendNotificationAsync);

    component->addChangeListener (this);
    return component;
}

void MidiListboxContents::changeListenerCallback (juce::ChangeBroadcaster*)
{
    populateMidiListBoxData();
}
