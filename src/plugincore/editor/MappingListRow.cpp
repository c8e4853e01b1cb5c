/*
 * Builds the part every mapping-list row shares. The constructor sets the row number. `addParts`
 * adopts the row type's labels, the two boxes and the two buttons, and routes the buttons to
 * `deleteAssignment` and `swap`. `finishLayout` runs after the row type has placed its boxes: it
 * sizes the label font and places both buttons relative to those boxes. `swap` stores through
 * `storeBoxes`, so the row type decides where the exchanged limits go.
 */
#include "plugincore/editor/MappingListRow.h"

#include "plugincore/editor/MappingRowParts.h"
#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"

MappingListRow::MappingListRow (int row, KRPluginCore::AudioProcessorBase& p)
    : processor (p),
      rowFont (rui_components::KRFonts::getMyriadProFont())
{
    rowNumberLabel.setText (juce::String (row + 1), juce::dontSendNotification);
}

MappingListRow::~MappingListRow() = default;

void MappingListRow::addParts (std::initializer_list<juce::Label*> rowLabels)
{
    for (auto* label : rowLabels)
    {
        addAndMakeVisible (label);
        label->setJustificationType (juce::Justification::centredLeft);
        // Kept so that `finishLayout` can hand the row font to exactly these labels on every
        // layout.
        labels.add (label);
    }

    for (auto* box : { &minimumBox, &maximumBox })
    {
        addAndMakeVisible (box);
        box->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }

    MappingRowParts::setUpButton (*this, deleteButton, MappingRowParts::deletePicture());
    MappingRowParts::setUpButton (*this, swapButton, MappingRowParts::swapPicture());
    deleteButton.onClick = [this] { deleteAssignment(); };
    swapButton.onClick = [this] { swap(); };
}

void MappingListRow::swap()
{
    // Both values are read before either box is written, so the second `setValue` cannot read back
    // the value the first one just set.
    const auto a = minimumBox.getValue();
    const auto b = maximumBox.getValue();
    minimumBox.setValue (b, juce::sendNotificationAsync);
    maximumBox.setValue (a, juce::sendNotificationAsync);
    storeBoxes();
}

void MappingListRow::paint (juce::Graphics& g)
{
    g.setColour (palette::mappingDivider);
    g.drawHorizontalLine (getHeight() - 1, 0.0f, static_cast<float> (getWidth()));
}

void MappingListRow::finishLayout (double buttonWidth, double deleteGap, double deleteTop)
{
    const auto w = static_cast<double> (getWidth());
    const auto h = getHeight();

    // The font follows the row's width. An 800 px row gets a 12 pt font.
    rowFont.setHeight (static_cast<float> (0.015 * w));

    for (auto* label : labels)
        label->setFont (rowFont);

    // Example with `buttonWidth` 0.025 on an 800 px row: the delete button is 20 px square and the
    // swap button int(0.8 × 20) = 16 px. With the maximum box at x 600 and 120 wide, `deleteGap`
    // 1.02 puts the delete button at int(722.4) = 722.
    const auto deleteSize = static_cast<int> (buttonWidth * w);
    deleteButton.setBounds (static_cast<int> (maximumBox.getWidth() * deleteGap + maximumBox.getX()),
                            static_cast<int> (h * deleteTop), deleteSize, deleteSize);

    const auto swapSize = static_cast<int> (0.8 * buttonWidth * w);
    // The swap button sits 1.055 minimum-box widths from that box's left edge, 22 % of the row's
    // height down, which puts it just past the minimum box.
    swapButton.setBounds (static_cast<int> (minimumBox.getWidth() * 1.055 + minimumBox.getX()),
                          static_cast<int> (h * 0.22), swapSize, swapSize);
}
