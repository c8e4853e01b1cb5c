/*
 * Backs the synth list. The constructor parses the option list file and keeps its first DATA child
 * and that child's entry count. refreshComponentForRow makes or reuses row components and records,
 * in rowComponents, which row each one shows. selectedRowsChanged moves the highlight, and a row's
 * change message makes this model copy that row's name and send its own change message. Rows
 * remove themselves from rowComponents when destroyed, and the destructor cuts any row still
 * linked.
 */
#include "rui_components/SynthBrowserContents.h"

#include "platform/UntrustedXml.h"
#include "rui_components/SkinPictures.h"
#include "rui_components/SynthBrowserListComp.h"

SynthBrowserContents::SynthBrowserContents()
    : document (platform::untrustedxml::parse (optionListFile()))
{
    if (document == nullptr)
        return;

    // Only the first DATA child counts; without one, the list stays empty.
    for (auto* child : document->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("DATA"))
        {
            dataElement = child;
            numRows = child->getNumChildElements();
            break;
        }
    }
}

SynthBrowserContents::~SynthBrowserContents()
{
    // Rows normally go first (the list that owns them is destroyed before
    // its model); any row left over must not reach back into this model.
    for (auto& [row, component] : rowComponents)
    {
        component->removeChangeListener (this);
        component->owner = nullptr;
    }
}

juce::File SynthBrowserContents::optionListFile()
{
    return SkinPictures::resolve ("Images/SynthBrowser/synth_browser_Info.xml");
}

int SynthBrowserContents::getNumRows()
{
    return numRows;
}

void SynthBrowserContents::paintListBoxItem (int, juce::Graphics&, int, int, bool)
{
}

const juce::XmlElement* SynthBrowserContents::entry (int row) const
{
    return dataElement != nullptr ? dataElement->getChildElement (row) : nullptr;
}

void SynthBrowserContents::record (int rowNumber, SynthBrowserListComp* row)
{
    // Forgotten first, so a component reused for another row is not also kept under its old row
    // number.
    forgetRow (row);
    rowComponents[rowNumber] = row;
}

void SynthBrowserContents::forgetRow (SynthBrowserListComp* row)
{
    std::erase_if (rowComponents, [row] (const auto& recorded) { return recorded.second == row; });
}

juce::Component* SynthBrowserContents::refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existingComponentToUpdate)
{
    auto* row = dynamic_cast<SynthBrowserListComp*> (existingComponentToUpdate);

    // For a row out of range, such as row 5 of a 5-entry file, any handed-back component is
    // deleted and no row is shown.
    if (rowNumber < 0 || rowNumber >= numRows)
    {
        delete existingComponentToUpdate; // the list hands ownership over with it
        return nullptr;
    }

    if (row == nullptr)
    {
        delete existingComponentToUpdate; // not one of ours: nothing to reuse
        row = new SynthBrowserListComp (rowNumber, this);
    }
    else if (row->rowNumber != rowNumber)
        row->showEntry (rowNumber);

    // A component moved to another row takes that row's highlight with it.
    if (row->isSelected != isRowSelected)
        row->setSelection (isRowSelected);

    record (rowNumber, row);
    return row;
}

void SynthBrowserContents::selectedRowsChanged (int lastRowSelected)
{
    // Each recorded row is cleared first. Only the row of lastRowSelected is highlighted, and only
    // if it has a component; selecting it makes it send a change message.
    for (auto& [row, component] : rowComponents)
        component->setSelection (false);

    if (lastRowSelected != -1)
        if (const auto found = rowComponents.find (lastRowSelected); found != rowComponents.end())
            found->second->setSelection (true);

    // Change messages arrive asynchronously, so selectedRow is already set by the time
    // changeListenerCallback reads it.
    selectedRow = lastRowSelected;
}

void SynthBrowserContents::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // When no component is recorded for selectedRow (including -1), nothing is sent.
    if (const auto found = rowComponents.find (selectedRow); found != rowComponents.end())
    {
        selectedSynthName = found->second->synthName;
        sendChangeMessage();
    }
}
