#pragma once

#include "rui_components/KRImageToggleButton.h"

/** The inner toggle button of a skinned button: it takes the clicks and
    carries the toggle state and radio group, while the owning control draws.
    `needsImageRefresh` lets the owner install rescaled pictures only once per
    layout pass. */
class MidiButton : public rui_components::KRImageToggleButton
{
public:
    explicit MidiButton (const juce::String& buttonName);
    ~MidiButton() override = default;

    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics&, bool, bool) override {}

    /** Hovering shows no other picture (a skinned button's over pictures are
        its normal ones), so entering and leaving repaint nothing. A section
        frame lies under a whole section of controls: every pass of the
        pointer between them would repaint the frame and all it holds. */
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}

    bool needsImageRefresh = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiButton)
};
