#pragma once

#include "plugincore/editor/MappingListModel.h"
#include "plugincore/editor/MidiListComp.h"

/** One row of the MIDI-learn list, as built from one entry of the MIDI map. */
struct MidiData
{
    juce::String channel;    ///< 1..16 as text, "-" while unassigned
    juce::String controller; ///< 0..127 as text, "-" while unassigned
    juce::String parameter;  ///< the parameter identifier
    float minimum = 0.0f;    ///< the parameter's MIDI minimum (0 when the parameter is unknown)
    float maximum = 0.0f;    ///< the parameter's MIDI maximum (0 when the parameter is unknown)

    bool operator== (const MidiData&) const = default;
};

/** The list model of the MIDI-learn panel: one row per entry of the
    processor's MIDI map, in entry order.

    Each row keeps its own entry's limits: an entry whose parameter the
    processor does not know still gets its row (with limits 0 and 0), so the
    rows after it keep theirs. The rows' boxes span the parameter's full
    range, whatever limits were saved, so a narrowed range can grow back.
    Message thread only. */
class MidiListboxContents : public MappingListModel<MidiListComp, MidiData>
{
public:
    explicit MidiListboxContents (KRPluginCore::AudioProcessorBase& processor);

    /** Rebuilds the rows from the MIDI map and the parameter ranges. */
    void populateMidiListBoxData();

    /** A row saved an edit: the rows are rebuilt. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Turns a channel or controller number into its column text. */
    static juce::String numberText (int number);

private:
    void fillRow (MidiListComp& row, const MidiData& data) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiListboxContents)
};
