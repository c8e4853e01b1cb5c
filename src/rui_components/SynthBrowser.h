#pragma once

#include "rui_components/KRLabel.h"
#include "rui_components/SynthBrowserContents.h"

/** The "Available Synth Options" side panel: a title, the list of pictured
    entries read from the option list file, and two decorative pictures. The
    name of the entry last selected arrives in `selectedSynthName` (a few
    message-loop passes after the click) and is announced with a change
    message. Nothing else follows from a selection. Message thread only. */
class SynthBrowser : public juce::Component,
                     public juce::ChangeListener,
                     public juce::ChangeBroadcaster
{
public:
    SynthBrowser();
    ~SynthBrowser() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The model reported a selection. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::RectanglePlacement picturePlacement { juce::RectanglePlacement::stretchToFit };
    juce::Image bodyPicture;
    juce::Image footerPicture;
    juce::Rectangle<float> bodyArea, footerArea;

    // The model is declared before the list so that it outlives the rows the
    // list owns: a row unregisters itself from the model as it goes.
    SynthBrowserContents contents;
    juce::ListBox listBox;

    juce::String selectedSynthName;
    KRLabel titleLabel { "Header Label", "Available Synth Options" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthBrowser)
};
