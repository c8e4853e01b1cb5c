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

    bool needsImageRefresh = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiButton)
};
