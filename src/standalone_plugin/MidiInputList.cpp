/*
 * A list box that is its own model. Its rows come from `shown`, a copy of the device keeper's
 * offered inputs, while each row's tick reflects whether the device manager has that input
 * enabled. State changes from the keeper refresh `shown` through show, device manager changes only
 * repaint, and clicks hand the switch back to the keeper rather than to the manager.
 */
#include "standalone_plugin/MidiInputList.h"

namespace standalone
{
MidiInputList::MidiInputList (juce::AudioDeviceManager& devicesToUse, DeviceKeeper& keeperToRead)
    : devices (devicesToUse),
      keeper (keeperToRead)
{
    // Filled before setModel, so the first row count already reflects the keeper's inputs.
    shown = keeper.offeredInputs();
    setModel (this);
    setOutlineThickness (1);
    devices.addChangeListener (this);
    keeper.addListener (this);
}

MidiInputList::~MidiInputList()
{
    // Stops the keeper's periodic look before unsubscribing, so following is not left on for a
    // list that is gone.
    follow (false);
    keeper.removeListener (this);
    devices.removeChangeListener (this);
}

void MidiInputList::follow (bool shouldFollow)
{
    // Only a real change is passed on, so repeated calls with the same value reach the keeper
    // once.
    if (shouldFollow != following)
        keeper.followOfferedInputs (following = shouldFollow);
}

void MidiInputList::deviceStateChanged (const DeviceState& now, const DeviceState& before)
{
    if (now.offeredInputs != before.offeredInputs)
        show (now.offeredInputs);
}

void MidiInputList::show (const juce::Array<juce::MidiDeviceInfo>& offered)
{
    // Equal lists do nothing, so onChange runs only when the rows really change.
    if (offered == shown)
        return;

    shown = offered;
    updateContent();
    repaint();

    if (onChange != nullptr)
        onChange();
}

int MidiInputList::getBestHeight (int preferredHeight)
{
    const auto outline = getOutlineThickness() * 2;
    // For example, with 22-pixel rows, a 1-pixel outline, five inputs and a preferred height of
    // 80, this gives max(46, min(112, 80)) = 80.
    return juce::jmax (getRowHeight() * 2 + outline, juce::jmin (getRowHeight() * shown.size() + outline, preferredHeight));
}

void MidiInputList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (! juce::isPositiveAndBelow (row, shown.size()))
        return;

    if (rowIsSelected)
        g.fillAll (findColour (juce::TextEditor::highlightColourId).withMultipliedAlpha (0.3f));

    const auto& input = shown.getReference (row);
    const auto on = devices.isMidiInputDeviceEnabled (input.identifier);
    // The tick box fills the square left of tickX, which equals the row height; the name starts 5
    // pixels to the right of it.
    const auto x = tickX();
    const auto tick = (float) height * 0.75f;

    getLookAndFeel().drawTickBox (g, *this, (float) x - tick, ((float) height - tick) * 0.5f, tick, tick, on, true, true, false);

    g.setColour (findColour (juce::ListBox::textColourId, true).withMultipliedAlpha (on ? 1.0f : 0.6f));
    g.setFont ((float) height * 0.6f);
    g.drawText (input.name, x + 5, 0, width - x - 5, height, juce::Justification::centredLeft, true);
}

void MidiInputList::paintOverChildren (juce::Graphics& g)
{
    ListBox::paintOverChildren (g);

    if (shown.isEmpty())
    {
        g.setColour (juce::Colours::grey);
        g.setFont (0.5f * (float) getRowHeight());
        g.drawText (noInputsText, 0, 0, getWidth(), getHeight() / 2, juce::Justification::centred, true);
    }
}

void MidiInputList::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    selectRow (row);

    // Only a click on the tick box, left of tickX, switches the input; a click elsewhere only
    // selects the row.
    if (e.x < tickX())
        flip (row);
}

void MidiInputList::flip (int row)
{
    if (! juce::isPositiveAndBelow (row, shown.size()))
        return;

    const auto& input = shown.getReference (row);
    // Asks for the opposite of the manager's current state; the tick changes when the manager's
    // change message triggers a repaint.
    keeper.playerSwitchesInput (input, ! devices.isMidiInputDeviceEnabled (input.identifier));
}
} // namespace standalone
