#pragma once

#include "rui_components/KRLabel.h"

/** The thin bar along the bottom of the editor: a helper line at the left,
    which the tooltip window fills with the description of the control under
    the mouse, and the version tag at the right end. Message thread only. */
class StatusBar : public juce::Component
{
public:
    StatusBar();
    ~StatusBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The version the bar shows. It is the editor's own tag and deliberately
        does not follow the application version. */
    const juce::String versionText { "1.0.0" };

    KRLabel versionLabel { "_versionLabel", versionText };

    /** Written directly by the tooltip window (text set without notification). */
    KRLabel helperLabel { "_helperLabel", " " };

    juce::Font barFont;

    static constexpr juce::uint32 backgroundColour = 0xff222121;
    static constexpr juce::uint32 ruleColour = 0xff1a1a1a;
    static constexpr juce::uint32 textColour = 0xffa7a7a7;

private:
    void setUpLabel (KRLabel& label, juce::Justification justification);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
