#pragma once

#include "rui_components/KRLabel.h"

class SynthBrowserContents;

/** One entry of the synth option list: its picture above its name. The row
    ignores the mouse so clicks reach the list, which selects the row; a
    selected row shows its active picture and an amber name, and reports its
    name (less the first 10 characters) to its model with a change message.
    Message thread only. */
class SynthBrowserListComp : public juce::Component,
                             public juce::ChangeBroadcaster
{
public:
    SynthBrowserListComp (int rowNumber, SynthBrowserContents* owner);
    ~SynthBrowserListComp() override;

    void resized() override;

    void setSelection (bool selected);

    /** Shows entry `row` of the model (name and pictures); used when the list
        hands this component to another row. */
    void showEntry (int row);

    int rowNumber;
    SynthBrowserContents* owner;
    juce::ImageButton pictureButton;
    KRLabel nameLabel { "_synthName", {} };
    bool isSelected = false;
    juce::String synthName;

    static constexpr juce::uint32 selectedTextColour = 0xffffb608;
    static constexpr juce::uint32 normalTextColour = 0xffc6c6c6;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthBrowserListComp)
};
