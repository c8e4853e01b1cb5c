#pragma once

#include "rui_components/KRLabel.h"
#include "synth_editor/LCDDisplayChildComp.h"

/** A display widget holding one text label in the pixel font, light grey,
    left-justified, with a 6-pixel border; its font grows with the widget
    (0.4 x its height). */
class LCDDisplayLabel : public LCDDisplayChildComp
{
public:
    explicit LCDDisplayLabel (const juce::String& name);

    void resized() override;

    KRLabel label;
};
