/*
 * Implements a MIDI-learn row. Its labels show the channel, the controller and the parameter, and
 * its boxes edit the parameter's MIDI range in `processor.parameterMap`. Ending a drag pulls the
 * box back inside the parameter's limits, then stores that end with the other end taken from the
 * stored range. Each store sends a change message to the list model. Deleting removes the
 * parameter's learned entries and ends with the header's `refreshPanel`.
 */
#include "plugincore/editor/MidiListComp.h"

#include "plugincore/editor/MappingRowParts.h"
#include "plugincore/editor/MidiHeaderComponent.h"
#include "plugincore/processor/AudioProcessorBase.h"

#include <algorithm>

MidiListComp::MidiListComp (int row, KRPluginCore::AudioProcessorBase& p)
    : MappingListRow (row, p)
{
    // The row number comes first and the parameter last, as `addParts` expects.
    addParts ({ &rowNumberLabel, &channelLabel, &controllerLabel, &parameterLabel });

    minimumBox.onDragEnd = [this] {
        limitMinMax (minimumBox);
        saveMin();
    };

    maximumBox.onDragEnd = [this] {
        limitMinMax (maximumBox);
        saveMax();
    };
}

MidiListComp::~MidiListComp() = default;

void MidiListComp::storeLimits (float minimum, float maximum)
{
    auto& map = processor.parameterMap;
    // The parameter is found by the label's text. An unknown name stores nothing and sends no
    // message.
    const auto index = map.indexOf (parameterLabel.getText());

    if (index < 0)
        return;

    map.setMidiRange (index, minimum, maximum);
    sendChangeMessage();
}

void MidiListComp::saveMin()
{
    // Only the minimum comes from the box; the maximum is kept from the stored range. Nothing is
    // stored when the parameter has no range record.
    if (const auto* record = processor.parameterMap.findRange (parameterLabel.getText()))
        storeLimits (static_cast<float> (minimumBox.getValue()), record->maxValue);
}

void MidiListComp::saveMax()
{
    if (const auto* record = processor.parameterMap.findRange (parameterLabel.getText()))
        storeLimits (record->minValue, static_cast<float> (maximumBox.getValue()));
}

void MidiListComp::limitMinMax (NumberBox& box)
{
    const auto* limit = processor.parameterMap.findLimit (parameterLabel.getText());

    if (limit == nullptr)
        return;

    const auto v = box.getValue();
    const double lo = limit->minValue, hi = limit->maxValue;

    // Example with limits 0 and 1: a minimum box dragged to -0.2 snaps to 0, and a maximum box
    // dragged to 1.3 snaps to 1.
    if (lo >= v || v >= hi)
        box.setValue (&box == &minimumBox ? lo : hi, juce::sendNotificationAsync);
}

void MidiListComp::storeBoxes()
{
    storeLimits (static_cast<float> (minimumBox.getValue()), static_cast<float> (maximumBox.getValue()));
}

void MidiListComp::deleteAssignment()
{
    const auto id = parameterLabel.getText();
    // The header is found up front, so the panel is refreshed even when the parameter is unknown.
    auto* header = findParentComponentOfClass<MidiHeaderComponent>();

    if (const auto index = processor.parameterMap.indexOf (id); index >= 0)
    {
        if (auto* panel = MappingRowParts::findMainComponent (*this))
        {
            MappingRowParts::unmarkParameter (*panel, id, false);

            auto& entries = processor.midiMap.midiAssignments;
            // Every entry for the parameter is removed, not only the first.
            std::erase_if (entries, [&id] (const KRUtilities::Vector3D& entry) { return entry.parameterId == id; });

            // Both reach the audio thread through their hand-overs: the next
            // controller message no longer finds the assignment, and a later
            // one learned for the parameter drives its full range again.
            processor.midiMap.rewriteTrees();
            // The MIDI range is reset to the parameter's full limits.
            const auto& limit = processor.parameterMap.parameterLimits[static_cast<size_t> (index)];
            processor.parameterMap.setMidiRange (index, limit.minValue, limit.maxValue);
        }
    }

    // The refresh may delete this row, so nothing follows it.
    if (header != nullptr)
        header->refreshPanel();
}

void MidiListComp::resized()
{
    const auto w = static_cast<double> (getWidth());
    const auto y = static_cast<int> (static_cast<float> (getHeight()) * 0.01f);
    // Example for a 1000 px row: the unit is 180 px and the labels and boxes are int(32.02) = 32
    // px high.
    const auto height = static_cast<int> (0.17791 * 0.18 * w);
    const auto unit = 0.18 * w;

    // At 1000 px the row number sits at x 4 and is int(24.3) = 24 px wide.
    rowNumberLabel.setBounds (static_cast<int> (0.14 * 0.03 * w), y, static_cast<int> (0.81 * 0.03 * w), height);

    const auto placeAfter = [y, height] (juce::Component& c, const juce::Component& previous, double width) {
        c.setBounds (previous.getRight() + 2, y, static_cast<int> (width), height);
    };

    // Each part starts 2 px after the right edge of the part before it.
    placeAfter (channelLabel, rowNumberLabel, 0.84 * unit);
    placeAfter (controllerLabel, channelLabel, 0.84 * unit);
    placeAfter (parameterLabel, controllerLabel, 1.68 * unit);
    placeAfter (minimumBox, parameterLabel, 0.84 * unit);
    // The maximum box starts 1.23 minimum-box widths after that box's left edge, plus 2 px, which
    // leaves room for the swap button between the boxes.
    maximumBox.setBounds (static_cast<int> (minimumBox.getWidth() * 1.23 + minimumBox.getX() + 2), y,
                          static_cast<int> (0.83 * unit), height);

    // At 1000 px the delete button is 25 px square, and `finishLayout` makes the swap button 20
    // px.
    finishLayout (0.025, 1.02, 0.17);
}
