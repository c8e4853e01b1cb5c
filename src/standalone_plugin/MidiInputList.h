#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "standalone_plugin/DeviceKeeper.h"

#include <functional>

namespace standalone
{
/** The settings panel's list of MIDI inputs: every input the system offers,
    each with a tick box that switches it on or off (a click on the box, a
    double-click or Return on the row) through the device keeper, which
    records the input chosen or dropped; "(No MIDI inputs available)" while
    there is none.

    It shows the offered inputs of the device record (`DeviceState`). The
    system tells nobody of a keyboard plugged in or out, so the record's are
    asked for at once when `look` is called (the panel does when it opens),
    and every `lookIntervalMs` while the list follows them (`follow`: the
    panel has it follow while it shows). The ticks follow the device
    manager's change messages. When the offered inputs differ from those
    shown, the list shows them and calls `onChange` (its best height follows
    its rows).

    Message thread only; the device manager and the keeper outlive the list.
*/
class MidiInputList final : public juce::ListBox,
                            private juce::ListBoxModel,
                            private juce::ChangeListener,
                            private DeviceKeeper::Listener
{
public:
    MidiInputList (juce::AudioDeviceManager& devices, DeviceKeeper& keeper);
    ~MidiInputList() override;

    /** Has the system asked for its inputs, and shows them. */
    void look() { keeper.lookAtOfferedInputs(); }

    /** Whether the record's inputs are asked for every `lookIntervalMs`. */
    void follow (bool shouldFollow);

    /** The inputs the list shows, in its order. */
    const juce::Array<juce::MidiDeviceInfo>& getShownInputs() const noexcept { return shown; }

    /** Its rows' height, at least two rows and at most `preferredHeight`
        (then it scrolls), with the outline. */
    int getBestHeight (int preferredHeight);

    void paintOverChildren (juce::Graphics&) override;

    /** Runs after the shown inputs changed. */
    std::function<void()> onChange;

    static constexpr int lookIntervalMs = DeviceKeeper::tickMs * MidiInputWatch::ticksPerDeviceLook;
    static inline const juce::String noInputsText { "(No MIDI inputs available)" };

private:
    int getNumRows() override { return shown.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override { flip (row); }
    void returnKeyPressed (int row) override { flip (row); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
    void deviceStateChanged (const DeviceState& now, const DeviceState& before) override;
    void show (const juce::Array<juce::MidiDeviceInfo>& offered);

    /** Switches the row's input on or off. */
    void flip (int row);
    int tickX() const { return getRowHeight(); }

    juce::AudioDeviceManager& devices;
    DeviceKeeper& keeper;
    juce::Array<juce::MidiDeviceInfo> shown;
    bool following = false;

    JUCE_DECLARE_NON_COPYABLE (MidiInputList)
};
} // namespace standalone
