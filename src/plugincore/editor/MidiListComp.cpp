#include "plugincore/editor/MidiListComp.h"

#include "plugincore/editor/MappingRowParts.h"
#include "plugincore/editor/MidiHeaderComponent.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"

#include <algorithm>

MidiListComp::MidiListComp (int row, KRPluginCore::AudioProcessorBase& p)
    : processor (p),
      rowFont (rui_components::KRFonts::getMyriadProFont())
{
    for (auto* label : { &rowNumberLabel, &channelLabel, &controllerLabel, &parameterLabel })
    {
        addAndMakeVisible (label);
        label->setJustificationType (juce::Justification::centredLeft);
    }

    rowNumberLabel.setText (juce::String (row + 1), juce::dontSendNotification);

    for (auto* box : { &minimumBox, &maximumBox })
    {
        addAndMakeVisible (box);
        box->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }

    minimumBox.onDragEnd = [this] {
        limitMinMax (minimumBox);
        saveMin();
    };

    maximumBox.onDragEnd = [this] {
        limitMinMax (maximumBox);
        saveMax();
    };

    MappingRowParts::setUpButton (*this, deleteButton, MappingRowParts::deletePicture());
    MappingRowParts::setUpButton (*this, swapButton, MappingRowParts::swapPicture());
    deleteButton.onClick = [this] { deleteAssignment(); };
    swapButton.onClick = [this] { swap(); };
}

MidiListComp::~MidiListComp() = default;

void MidiListComp::storeLimits (float minimum, float maximum)
{
    auto& map = processor.parameterMap;
    const auto index = map.indexOf (parameterLabel.getText());

    if (index < 0)
        return;

    map.setMidiRange (index, minimum, maximum);
    sendChangeMessage();
}

void MidiListComp::saveMin()
{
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

    if (lo >= v || v >= hi)
        box.setValue (&box == &minimumBox ? lo : hi, juce::sendNotificationAsync);
}

void MidiListComp::swap()
{
    const auto a = minimumBox.getValue();
    const auto b = maximumBox.getValue();
    minimumBox.setValue (b, juce::sendNotificationAsync);
    maximumBox.setValue (a, juce::sendNotificationAsync);
    storeLimits (static_cast<float> (minimumBox.getValue()), static_cast<float> (maximumBox.getValue()));
}

void MidiListComp::deleteAssignment()
{
    const auto id = parameterLabel.getText();
    auto* header = findParentComponentOfClass<MidiHeaderComponent>();

    if (const auto index = processor.parameterMap.indexOf (id); index >= 0)
    {
        if (auto* panel = MappingRowParts::findMainComponent (*this))
        {
            MappingRowParts::unmarkParameter (*panel, id, false);

            auto& entries = processor.midiMap.midiAssignments;
            std::erase_if (entries, [&id] (const KRUtilities::Vector3D& entry) { return entry.parameterId == id; });

            // Both reach the audio thread through their hand-overs: the next
            // controller message no longer finds the assignment, and a later
            // one learned for the parameter drives its full range again.
            processor.midiMap.rewriteTrees();
            const auto& limit = processor.parameterMap.parameterLimits[static_cast<size_t> (index)];
            processor.parameterMap.setMidiRange (index, limit.minValue, limit.maxValue);
        }
    }

    if (header != nullptr)
        header->refreshPanel();
}

void MidiListComp::paint (juce::Graphics& g)
{
    g.setColour (palette::mappingDivider);
    g.drawHorizontalLine (getHeight() - 1, 0.0f, static_cast<float> (getWidth()));
}

void MidiListComp::resized()
{
    const auto w = static_cast<double> (getWidth());
    const auto h = getHeight();
    const auto y = static_cast<int> (static_cast<float> (h) * 0.01f);
    const auto height = static_cast<int> (0.17791 * 0.18 * w);
    const auto unit = 0.18 * w;

    rowNumberLabel.setBounds (static_cast<int> (0.14 * 0.03 * w), y, static_cast<int> (0.81 * 0.03 * w), height);

    const auto placeAfter = [y, height] (juce::Component& c, const juce::Component& previous, double width) {
        c.setBounds (previous.getRight() + 2, y, static_cast<int> (width), height);
    };

    placeAfter (channelLabel, rowNumberLabel, 0.84 * unit);
    placeAfter (controllerLabel, channelLabel, 0.84 * unit);
    placeAfter (parameterLabel, controllerLabel, 1.68 * unit);
    placeAfter (minimumBox, parameterLabel, 0.84 * unit);
    maximumBox.setBounds (static_cast<int> (minimumBox.getWidth() * 1.23 + minimumBox.getX() + 2), y,
                          static_cast<int> (0.83 * unit), height);

    const auto deleteSize = static_cast<int> (0.025 * w);
    deleteButton.setBounds (static_cast<int> (maximumBox.getWidth() * 1.02 + maximumBox.getX()),
                            static_cast<int> (h * 0.17), deleteSize, deleteSize);

    const auto swapSize = static_cast<int> (0.8 * 0.025 * w);
    swapButton.setBounds (static_cast<int> (minimumBox.getWidth() * 1.055 + minimumBox.getX()),
                          static_cast<int> (h * 0.22), swapSize, swapSize);

    rowFont.setHeight (static_cast<float> (0.015 * w));

    for (auto* label : { &rowNumberLabel, &channelLabel, &controllerLabel, &parameterLabel })
        label->setFont (rowFont);
}
