#pragma once

#include "synth_editor/LCDDisplayChildComp.h"

/** A display widget drawing one of the separator pictures
    ("Images/lcdDisplay/<n>.png" below the resources folder), right-aligned and
    vertically centred, scaled to fit. A missing picture leaves it empty.
    It never takes mouse clicks. */
class LCDDisplayVerticalSeparator : public LCDDisplayChildComp
{
public:
    LCDDisplayVerticalSeparator (const juce::String& name, int pictureNumber);

    void paint (juce::Graphics& g) override;

    juce::Image separatorImage;
};
