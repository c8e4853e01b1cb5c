#pragma once

#include "synth_editor/LCDDisplayButton.h"
#include "synth_editor/LCDDisplayComp.h"
#include "synth_editor/LCDWaveformSelComponent.h"

#include <array>

/** The display page of both LFOs: LFO1 in the upper row, LFO2 in the lower,
    each with a picture of its waveform, the waveform choice, pulse width,
    retrigger switch, start offset, delay and attack. The main panel files this
    one page under both section names. Each half is darkened and blocked while
    its LFO is switched off.

    The pictures keep simple drawing rules that change no sound: the offset
    (degrees) is used as the start phase in radians, the pulse width (1 to 99)
    divided by 99 as the share of a cycle, and the rate value itself (the free
    rate, or the index of the synchronised note value) as the number of cycles.
    Message thread only. */
class LCDLfoComp : public LCDDisplayComp
{
public:
    LCDLfoComp (const juce::String& name, AnalogPluginProcessor& processor);

    /** Ignores its argument: each half follows its own LFO's switch. */
    void setUIEnabled (bool enabled) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void updateUIFromEngine() override;

    /** Everything of one LFO's row. */
    struct Row
    {
        explicit Row (int number);

        const juce::String prefix; ///< "LFO1 " or "LFO2 "
        LCDWaveformSelComponent* picture = nullptr;
        LCDDisplayComboBox* waveformBox = nullptr;
        LCDDisplayNumberBox *widthBox = nullptr, *offsetBox = nullptr;
        LCDDisplayButton* retrigButton = nullptr;
        HiddenSlider waveValue, retrigValue;
        SectionSwitch section;
    };

    std::array<Row, 2> rows { Row (1), Row (2) };

private:
    void addRow (Row& row, int labelY, int boxY, int retrigY, juce::Rectangle<int> pictureBounds);
    void showWaveform (Row& row, int waveType);
    void showPulseWidthAndOffset (Row& row);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDLfoComp)
};
