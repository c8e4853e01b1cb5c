#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace KRPluginCore
{
class AudioProcessorBase;
}

/** What the MIDI-learn list model and the macro-mapping list model share:
    one row of `Data` per row of the list, shown by a `Row` component (a
    `MappingListRow`) that the model fills and listens to.

    A model type builds its rows from the processor, fills a row component
    from its data and says what a row's change message brings about; the row
    count, the selected row's colour and the reuse of row components are
    here. Message thread only. */
template <typename Row, typename Data>
class MappingListModel : public juce::ListBoxModel,
                         public juce::ChangeListener
{
public:
    int getNumRows() override { return static_cast<int> (rows.size()); }

    void paintListBoxItem (int, juce::Graphics& g, int, int, bool rowIsSelected) override
    {
        if (rowIsSelected)
            g.fillAll (selectedRowColour);
    }

    /** Fills (or builds) the row component; a row past the end has none. */
    juce::Component* refreshComponentForRow (int row, bool, juce::Component* existing) override
    {
        if (! juce::isPositiveAndBelow (row, getNumRows()))
        {
            // The list shows an empty slot there: a row left from before (the
            // last one deleted, say) must not stay on screen.
            delete existing;
            return nullptr;
        }

        auto* component = dynamic_cast<Row*> (existing);

        if (component == nullptr)
        {
            delete existing;
            component = new Row (row, processor);
        }

        component->rowNumberLabel.setText (juce::String (row + 1), juce::dontSendNotification);
        fillRow (*component, rows[static_cast<size_t> (row)]);
        component->addChangeListener (this);
        return component;
    }

    const std::vector<Data>& getRows() const noexcept { return rows; }

protected:
    MappingListModel (KRPluginCore::AudioProcessorBase& p, juce::Colour selectedRow)
        : processor (p),
          selectedRowColour (selectedRow)
    {
    }

    /** Shows `data` in `row`, whose row number is already set. */
    virtual void fillRow (Row& row, const Data& data) = 0;

    KRPluginCore::AudioProcessorBase& processor;
    std::vector<Data> rows;

private:
    const juce::Colour selectedRowColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappingListModel)
};
