#pragma once

#include "synth_editor/LCDEnvelopePageComp.h"

/** The display page of one filter ("Filter1" or "Filter2"): its envelope (see
    `LCDEnvelopePageComp`), the drive, the slope of the current mode, and the
    amounts by which an LFO, the keyboard and the envelope move the cutoff and
    the resonance. Parameters are the page's name, a space and the control's
    name ("Filter2 Freq Mod LFO2"); the envelope's are "Filter1 Env ...".

    The slope is the parity of the mode: the modes come in pairs (1, 2),
    (3, 4) ... (9, 10), the odd one the first slope of its kind and the even one
    the second. The slope box offers the two slopes the engine plays for the
    current kind ("12 dB"/"24 dB" for the low-passes 1, 2 and the high-passes
    7, 8; "6 dB"/"12 dB" for the band-passes 3, 4, the notches 5, 6 and the
    formants 9, 10) and a choice steps the mode to the member of its pair
    with that slope. */
class LCDFilterComp : public LCDEnvelopePageComp
{
public:
    LCDFilterComp (const juce::String& name, AnalogPluginProcessor& processor);

    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void updateUIFromEngine() override;

    /** Refills the slope box for the mode "_fltSlpValue" holds and selects its
        slope, without notification. */
    void updateFilterSlopeComboBox();

    HiddenSlider driveValue { "_driveValue" };
    HiddenSlider fltSlpValue { "_fltSlpValue" };
    LCDDisplayComboBox *slopeBox = nullptr, *driveBox = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDFilterComp)
};
