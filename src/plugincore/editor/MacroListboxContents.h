#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class MacroComponent;
class MappingHeaderComponent;

namespace KRPluginCore
{
class AudioProcessorBase;
}

/** The list model of the macro-mapping panel: one row per parameter
    assigned to the selected macro, in assignment order. Message thread only. */
class MacroListboxContents : public juce::ListBoxModel,
                             public juce::ChangeListener
{
public:
    /** One row. */
    struct Data
    {
        juce::String unused;      ///< always empty
        juce::String macroName;   ///< the macro's stored name
        juce::String parameterId; ///< the assigned parameter
        float minimum = 0.0f;     ///< lower end of the swept range, in parameter units
        float maximum = 0.0f;     ///< upper end, in parameter units

        bool operator== (const Data&) const = default;
    };

    MacroListboxContents (KRPluginCore::AudioProcessorBase& processor, MacroComponent* macroPanel,
                          MappingHeaderComponent* owner);

    /** Rebuilds the rows for macro `position` (0..3; -1 counts as 0) and
        brings the engine and the macro targets up to date. A parameter the
        processor does not know gets no row. */
    void populateMacroData (int position);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;

    /** A row saved an edit or renamed its macro: the panel is refreshed. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    const std::vector<Data>& getRows() const noexcept { return rows; }

    KRPluginCore::AudioProcessorBase& processor;
    MacroComponent* macroPanel;
    MappingHeaderComponent* owner;

private:
    std::vector<Data> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroListboxContents)
};
