#pragma once

#include "plugincore/editor/MappingPanel.h"
#include "plugincore/editor/MidiListboxContents.h"

#include <array>

/** The MIDI-learn panel: the processor's learned controllers as a list under
    the column titles "Channel", "CC Number", "Param Name", "Minimum" and
    "Maximum", on a dark panel; it also marks, on the main panel, every
    control whose parameter has a controller.

    A member of the main component; the editor places it and shows it in
    the MIDI-learn state. `refreshPanel` is the one way it is brought up to
    date (on entering the state, after a learn step, after a row was
    deleted). Message thread only. */
class MidiHeaderComponent : public MappingPanel
{
public:
    explicit MidiHeaderComponent (KRPluginCore::AudioProcessorBase& processor);
    ~MidiHeaderComponent() override;

    /** Rebuilds the rows, marks the assigned controls, updates the list and
        selects the learn target's row (row 0 while there is none). */
    void refreshPanel();

    /** Marks the controls and picked display-page overlays whose parameter
        has a controller, and unmarks all others. Nothing outside an editor. */
    void assignMidiMapping();

    void resized() override;

    /** Not used: the panel neither listens nor announces. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    MidiListboxContents listModel;
    /** "Channel", "CC Number", "Param Name", "Minimum", "Maximum". */
    std::array<juce::Label, 5> columnTitles;

private:
    bool hasAssignments() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiHeaderComponent)
};
