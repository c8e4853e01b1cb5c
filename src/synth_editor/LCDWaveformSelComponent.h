#pragma once

#include "synth_editor/LCDDisplayChildComp.h"
#include "synth_editor/WaveformComponent.h"

/** A display widget holding the LFO page's waveform picture, set up as a
    sine of one cycle, with both noise tables filled. */
class LCDWaveformSelComponent : public LCDDisplayChildComp
{
public:
    /** Values in each noise table of the picture. */
    static constexpr int noiseTableSize = 500;

    explicit LCDWaveformSelComponent (const juce::String& name);

    void resized() override { waveform.setBounds (getLocalBounds()); }

    WaveformComponent waveform;
};
