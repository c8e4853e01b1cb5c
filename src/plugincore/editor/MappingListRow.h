#pragma once

#include "plugincore/editor/NumberBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

namespace KRPluginCore
{
class AudioProcessorBase;
}

/** What a row of the MIDI-learn list and a row of the macro-mapping list
    have in common: a row number, the parameter's name, a minimum and a
    maximum box, a swap and a delete button, the row font and the divider
    under the row.

    A row type builds its own labels, wires its boxes' saving and says how
    both limits are stored and how its assignment is removed; everything
    else is here. Edits are announced with a change message to the list
    model. Message thread only. */
class MappingListRow : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    ~MappingListRow() override;

    /** Exchanges the two box values and stores both. */
    void swap();

    /** Removes the row's assignment and refreshes the panel. Nothing may
        touch this row afterwards: the refresh may delete it. */
    virtual void deleteAssignment() = 0;

    void paint (juce::Graphics& g) override;

    KRPluginCore::AudioProcessorBase& processor;
    juce::Font rowFont;
    juce::Label rowNumberLabel, parameterLabel;
    NumberBox minimumBox, maximumBox;
    juce::ImageButton deleteButton, swapButton;

protected:
    MappingListRow (int row, KRPluginCore::AudioProcessorBase& processor);

    /** Makes `labels` (in this order, the row number first and the parameter
        last), then the boxes and the buttons, visible children, and wires
        the buttons. Called once by the row type's constructor. */
    void addParts (std::initializer_list<juce::Label*> labels);

    /** Stores both box values as the row's limits. */
    virtual void storeBoxes() = 0;

    /** The end of a layout, once the boxes are placed: every label takes the
        row font, sized to the row's width; the delete button, `buttonWidth`
        of the row's width square, goes `deleteGap` box widths after the
        maximum box's left edge, `deleteTop` of the row's height down; the
        swap button, four fifths as big, between the boxes. */
    void finishLayout (double buttonWidth, double deleteGap, double deleteTop);

private:
    juce::Array<juce::Label*> labels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappingListRow)
};
