#pragma once

#include "synth_editor/LCDEnvelopePageComp.h"

/** The display page of one amplifier stage ("Amp1" or "Amp2"): its envelope
    (see `LCDEnvelopePageComp`), and the amounts by which an LFO, the keyboard
    and the envelope move its pan and level. Every parameter is the page's
    name, a space and the control's name ("Amp2 Pan Mod LFO2"). */
class LCDAmpComp : public LCDEnvelopePageComp
{
public:
    LCDAmpComp (const juce::String& name, AnalogPluginProcessor& processor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDAmpComp)
};
