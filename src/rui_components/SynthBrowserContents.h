#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

class SynthBrowserListComp;

/** The model of the synth option list: reads the option list file once and
    makes one row component per entry, keeping track of the selection.

    The file is "Images/SynthBrowser/synth_browser_Info.xml" below the
    resources folder. Its document element holds a "DATA" child (tag compared
    ignoring case) whose child elements are the entries, in order, with the
    attributes "Name", "normalImage", "hoverImage" and "activeImage". The file
    lies outside the program, so it goes through the guarded XML reader; a
    file that is missing, unreadable, refused, not XML or without "DATA"
    gives an empty list.

    A selected row reports its name (less a 10-character maker prefix) with a
    change message; the model copies it into `selectedSynthName` and sends
    its own change message. Message thread only. */
class SynthBrowserContents : public juce::ListBoxModel,
                             public juce::ChangeBroadcaster,
                             public juce::ChangeListener
{
public:
    SynthBrowserContents();
    ~SynthBrowserContents() override;

    /** The option list file below the resources folder. */
    static juce::File optionListFile();

    int getNumRows() override;

    /** Rows are components; nothing is painted behind them. */
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;

    /** A row component for an entry: the one the list hands back, brought up
        to date when the list moved it to another row, or a new one. Rows
        past the last entry get none. */
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected,
                                             juce::Component* existingComponentToUpdate) override;

    void selectedRowsChanged (int lastRowSelected) override;

    /** A row reported its selection. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Entry `row`, or null when there is none. */
    const juce::XmlElement* entry (int row) const;

    /** Called by a row component as it is destroyed (the list owns and
        deletes rows), so no stale row is ever touched. */
    void forgetRow (SynthBrowserListComp* row);

    int numRows = 0;
    int selectedRow = -1;
    std::unique_ptr<juce::XmlElement> document;
    juce::XmlElement* dataElement = nullptr;
    std::map<int, SynthBrowserListComp*> rowComponents;
    juce::String selectedSynthName;

private:
    void record (int rowNumber, SynthBrowserListComp* row);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthBrowserContents)
};
