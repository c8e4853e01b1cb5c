/*
 * Builds the MIDI-learn list's rows from the processor's MIDI map and fills each row component
 * from them. `populateMidiListBoxData` rebuilds `rows` in map order with each parameter's saved
 * limits, and a row's change message reruns it. `fillRow` copies the texts into the labels,
 * stretches both boxes over the parameter's full limit, then sets the saved values.
 */
#include "plugincore/editor/MidiListboxContents.h"

#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/Palette.h"

MidiListboxContents::MidiListboxContents (KRPluginCore::AudioProcessorBase& p)
    : MappingListModel (p, palette::accentRow)
{
}

juce::String MidiListboxContents::numberText (int number)
{
    // -1 stands for unassigned: numberText (-1) gives "-", numberText (7) gives "7".
    return number == -1 ? juce::String ("-") : juce::String (number);
}

void MidiListboxContents::populateMidiListBoxData()
{
    rows.clear();

    for (const auto& entry : processor.midiMap.midiAssignments)
    {
        MidiData row { numberText (entry.channel), numberText (entry.controller), entry.parameterId };

        // An unknown parameter keeps limits 0 and 0 but its row is still pushed, so later rows
        // stay aligned with their entries.
        if (const auto* record = processor.parameterMap.findRange (entry.parameterId))
        {
            row.minimum = record->minValue;
            row.maximum = record->maxValue;
        }

        rows.push_back (row);
    }
}

void MidiListboxContents::fillRow (MidiListComp& row, const MidiData& data)
{
    row.channelLabel.setText (data.channel, juce::dontSendNotification);
    row.controllerLabel.setText (data.controller, juce::dontSendNotification);
    row.parameterLabel.setText (data.parameter, juce::dontSendNotification);

    // The boxes span the full range, so a narrowed range can be widened
    // again; an empty full range would make no slider range at all.
    if (const auto* limit = processor.parameterMap.findLimit (data.parameter); limit != nullptr && limit->minValue < limit->maxValue)
        for (auto* box : { &row.minimumBox, &row.maximumBox })
            box->setRange (limit->minValue, limit->maxValue, 0.1);

    // The values are set after the range, so each is clamped to the parameter's full range and not
    // to the box's earlier one.
    row.minimumBox.setValue (data.minimum, juce::sendNotificationAsync);
    row.maximumBox.setValue (data.maximum, juce::sendNotificationAsync);
}

void MidiListboxContents::changeListenerCallback (juce::ChangeBroadcaster*)
{
    populateMidiListBoxData();
}
