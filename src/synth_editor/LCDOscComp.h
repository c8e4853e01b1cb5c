#pragma once

#include "synth_editor/LCDDisplayComp.h"
#include "synth_editor/LCDPitchEnvComponent.h"

/** The display page of one oscillator ("Osc1" or "Osc2"): its pitch envelope
    as a two-handle editor beside the Initial and Time boxes, the pitch
    modulation amounts, the pulse width and its LFO amount, and the sub
    oscillator or sync setting: a drop-down box chooses "Sub" or "Sync", and
    the page shows the sub level or the sync ratio in the same place.
    Parameters are the page's name, a space and the control's name
    ("Osc2 Sync Ratio").

    Pitch envelope mapping: Initial box = (initialLevel + 0.5) x 200 - 100,
    Time box = envelopeTime x 100, and back. Message thread only. */
class LCDOscComp : public LCDDisplayComp,
                   public NewPitchEnvComponent::Listener
{
public:
    LCDOscComp (const juce::String& name, AnalogPluginProcessor& processor);
    ~LCDOscComp() override;

    void comboBoxChanged (juce::ComboBox* box) override;
    void updateUIFromEngine() override;
    void onPitchEnvelopDataChange (NewPitchEnvComponent* editor) override;

    /** Shows the sync ratio pair for any choice but "Sub" (id 1), the sub
        level pair for "Sub". */
    void applySubSyncVisibility (int selectedId);

    NewPitchEnvComponent& pitchEnvelope() const { return pitchEnvWidget->pitchEnv; }

    LCDPitchEnvComponent* pitchEnvWidget = nullptr;
    LCDDisplayNumberBox *initialBox = nullptr, *timeBox = nullptr;
    LCDDisplayComboBox* subSyncBox = nullptr;
    LCDDisplayLabel *ratioLabel = nullptr, *levelLabel = nullptr;
    LCDDisplayNumberBox *ratioBox = nullptr, *levelBox = nullptr;

    HiddenSlider subSyncMode { "subSyncMode" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDOscComp)
};
