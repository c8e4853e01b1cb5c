#pragma once

#include "synth_editor/LCDDisplayComp.h"

#include <array>

/** The display page of the "Master" and "Vibrato" sections: vibrato delay,
    attack, error and wheel amount; keyboard octave, pitch-bend range,
    transposition, stretch tuning, detune and error; voices and voice
    priority; unison voices and delay; glide mode. The main panel files this
    one page under both section names.

    The vibrato, unison and glide parts each have a cover that darkens them and
    takes their clicks while their section is switched off; the keyboard part
    has none. Message thread only. */
class LCDVibratoUnisonComp : public LCDDisplayComp
{
public:
    LCDVibratoUnisonComp (const juce::String& name, AnalogPluginProcessor& processor);

    /** Ignores its argument: each cover follows its own section's switch. */
    void setUIEnabled (bool enabled) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void updateUIFromEngine() override;

    /** The voice counts of the voices box's items, in item order. */
    static constexpr std::array<int, 10> voiceCounts { 1, 2, 4, 8, 12, 16, 20, 24, 28, 32 };

    LCDDisplayComboBox *voicesBox = nullptr, *priorityBox = nullptr, *unisonVoicesBox = nullptr, *glideModeBox = nullptr;
    HiddenSlider voicesValue { "_voicesValue" }, priorityValue { "_priorityValue" },
        unisonVoicesValue { "_unisonVoicesValue" }, glideModeValue { "_glideModeValue" };
    SectionSwitch vibrato { "Vibrato Enabled" }, unison { "Unison Enabled" }, glide { "Glissando Enabled" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDVibratoUnisonComp)
};
