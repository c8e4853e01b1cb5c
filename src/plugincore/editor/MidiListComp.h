#pragma once

#include "plugincore/editor/MappingListRow.h"

/** One row of the MIDI-learn panel: row number, channel, controller and
    parameter, the parameter's MIDI minimum and maximum in two number boxes,
    a swap button and a delete button.

    The row finds its parameter by the parameter label's text. Every edit
    reaches the controller mapping at once: the new limits go through the
    parameter map's hand-over to the audio thread (`setMidiRange`), so the
    next controller message already follows them. A saved edit is announced
    with a change message, which makes the list model rebuild its row data.
    Message thread only. */
class MidiListComp : public MappingListRow
{
public:
    MidiListComp (int row, KRPluginCore::AudioProcessorBase& processor);
    ~MidiListComp() override;

    /** Store the minimum box's, respectively the maximum box's, value as the
        parameter's MIDI minimum or maximum. Nothing for an unknown parameter. */
    void saveMin();
    void saveMax();

    /** Puts `box` back to its end of the parameter's full range when it lies
        on or beyond either end: the minimum box to the bottom, the maximum
        box to the top. A value strictly inside is left alone. */
    void limitMinMax (NumberBox& box);

    /** Removes the row's assignment: the controller no longer drives the
        parameter, the parameter's MIDI range returns to its full range, its
        control loses its mark, and the panel is refreshed. Nothing may touch
        this row afterwards: the refresh may delete it. */
    void deleteAssignment() override;

    void resized() override;

    juce::Label channelLabel, controllerLabel;

private:
    void storeBoxes() override;

    /** Stores both limits at once, so the audio thread never sees half an edit. */
    void storeLimits (float minimum, float maximum);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiListComp)
};
