#pragma once

#include "plugincore/editor/MacroListComp.h"
#include "plugincore/editor/MappingListModel.h"

class MacroComponent;
class MappingHeaderComponent;

/** One row of the macro-mapping list. */
struct MacroData
{
    juce::String unused;      ///< always empty
    juce::String macroName;   ///< the macro's stored name
    juce::String parameterId; ///< the assigned parameter
    float minimum = 0.0f;     ///< lower end of the swept range, in parameter units
    float maximum = 0.0f;     ///< upper end, in parameter units

    bool operator== (const MacroData&) const = default;
};

/** The list model of the macro-mapping panel: one row per parameter
    assigned to the selected macro, in assignment order. Message thread only. */
class MacroListboxContents : public MappingListModel<MacroListComp, MacroData>
{
public:
    MacroListboxContents (KRPluginCore::AudioProcessorBase& processor, MacroComponent* macroPanel,
                          MappingHeaderComponent* owner);

    /** Rebuilds the rows for macro `position` (0..3; -1 counts as 0) and
        brings the engine and the macro targets up to date. A parameter the
        processor does not know gets no row. */
    void populateMacroData (int position);

    /** A row saved an edit or renamed its macro: the panel is refreshed. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    MacroComponent* macroPanel;
    MappingHeaderComponent* owner;

private:
    void fillRow (MacroListComp& row, const MacroData& data) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroListboxContents)
};
