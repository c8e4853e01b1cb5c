#pragma once

#include "plugincore/editor/MappingListRow.h"

/** One row of the macro-mapping list: an assignment of a parameter to the
    selected macro, with the macro's name (renamed by a single click), the
    parameter, and the part of the parameter's range the macro sweeps, as
    fractions 0..1 in two number boxes; a swap and a delete button.

    The list model fills the row with its macro's position and its
    parameter's identifier; the row's actions go by these, never by the
    label texts, so two macros that carry the same name stay apart. Edits
    reach the processor at once (the parameter's macro range, the macro
    trees) and are announced with a change message to the list model.
    Message thread only. */
class MacroListComp : public MappingListRow
{
public:
    MacroListComp (int row, KRPluginCore::AudioProcessorBase& processor);
    ~MacroListComp() override;

    /** Store both limits (the boxes' fractions) as the parameter's macro
        range, and under row `row`'s name in "Macros_Mins" and
        "Macros_Maxes". Nothing for an unknown parameter. */
    void saveMin (int row);
    void saveMax (int row);

    /** Removes the assignment from the row's macro: the parameter's macro
        range returns to its full range, its control loses its mark and the
        panel is refreshed. Nothing may touch this row afterwards: the
        refresh may delete it. */
    void deleteAssignment() override;

    void resized() override;

    juce::Label macroNameLabel;
    /** 0..3; set by the list model at every fill. */
    int macroPosition = -1;
    /** The assigned parameter; set by the list model at every fill. */
    juce::String parameterId;
    /** The macro name the list model last filled in. */
    juce::String storedMacroName;
    /** The row the component was built for; names the tree properties it writes. */
    const int constructionRow;

private:
    void storeBoxes() override;
    void rename();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroListComp)
};
