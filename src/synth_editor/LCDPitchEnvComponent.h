#pragma once

#include "synth_editor/LCDDisplayChildComp.h"
#include "synth_editor/NewPitchEnvComponent.h"

/** A display widget holding the oscillator page's pitch-envelope editor. */
class LCDPitchEnvComponent : public LCDDisplayChildComp
{
public:
    explicit LCDPitchEnvComponent (const juce::String& name) : LCDDisplayChildComp (name)
    {
        addAndMakeVisible (pitchEnv);
    }

    void resized() override { pitchEnv.setBounds (getLocalBounds()); }

    NewPitchEnvComponent pitchEnv;
};
