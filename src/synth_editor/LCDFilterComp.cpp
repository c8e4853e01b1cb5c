#include "synth_editor/LCDFilterComp.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"

namespace
{
/** The slope box's item ids: 1 the first slope of a kind (odd modes), 2 the second (even modes). */
constexpr int firstSlope = 1, secondSlope = 2;

int slopeOfMode (int mode) { return (mode & 1) != 0 ? firstSlope : secondSlope; }

/** The slopes each pair of modes plays, in dB per octave on the falling
    side(s): the low-passes (1, 2) and high-passes (7, 8) have two and four
    poles, the band-passes (3, 4) and the formant bands (9, 10) one and two
    on each side of their peak. The notches (5, 6) fall on neither side and
    keep the names they have always shown. */
juce::StringArray slopesOfMode (int mode)
{
    const auto pair = (mode - 1) / 2;
    if (mode >= 1 && (pair == 0 || pair == 3))
        return { "12 dB", "24 dB" };
    return { "6 dB", "12 dB" };
}
} // namespace

LCDFilterComp::LCDFilterComp (const juce::String& name, AnalogPluginProcessor& owner)
    : LCDEnvelopePageComp (name, owner, name + " Env ")
{
    const auto p = pageName + " ";
    const auto n = lfoNumber();

    addSeparator (6, { 365, 10, 5, 164 });
    addLabel ("SVF Slope", { 461, 122, 84, 24 });
    slopeBox = &addComboBox ({ 461, 150, 70, 24 }, {}, 0, fltSlpValue, p + "Mode", true);
    addLabel ("Drive", { 371, 122, 84, 24 });
    driveBox = &addComboBox ({ 371, 150, 70, 24 }, { "Off", "Sym1", "Sym2", "Sym3", "Asym1", "Asym2", "Asym3" }, 4,
                             driveValue, p + "Drive");

    addModulationGroup (545, "Cutoff Mod", 84,
                        { { "LFO", p + "Freq Mod LFO" + n }, { "Key", p + "Freq Mod Keyboard" }, { "Env", p + "Freq Mod Env" } });
    addModulationGroup (815, "Res Mod", 150,
                        { { "LFO", p + "Res Mod LFO" + n }, { "Key", p + "Res Mod Keyboard" }, { "Env", p + "Res Mod Env" } });

    updateFilterSlopeComboBox();
}

void LCDFilterComp::updateFilterSlopeComboBox()
{
    const auto mode = static_cast<int> (fltSlpValue.slider.getValue());
    slopeBox->addItems (slopesOfMode (mode), slopeOfMode (mode) - 1);
}

void LCDFilterComp::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &fltSlpValue.slider)
        updateFilterSlopeComboBox();
    else
        LCDEnvelopePageComp::sliderValueChanged (slider);
}

void LCDFilterComp::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &driveBox->comboBox)
    {
        driveValue.slider.setValue (box->getSelectedId(), juce::sendNotificationSync);
    }
    else if (box == &slopeBox->comboBox)
    {
        // Step the mode to its partner only when the chosen slope is not the
        // current mode's own: picking the slope that is already chosen changes
        // nothing.
        const auto mode = static_cast<int> (processor.getFloatValue (pageName + " Mode"));
        const auto chosen = box->getSelectedId();

        if (chosen == firstSlope && slopeOfMode (mode) == secondSlope)
            fltSlpValue.slider.setValue (mode - 1, juce::sendNotificationSync);
        else if (chosen == secondSlope && slopeOfMode (mode) == firstSlope)
            fltSlpValue.slider.setValue (mode + 1, juce::sendNotificationSync);
    }
    else
    {
        LCDEnvelopePageComp::comboBoxChanged (box);
    }
}

void LCDFilterComp::updateUIFromEngine()
{
    LCDEnvelopePageComp::updateUIFromEngine();

    const auto drive = processor.getFloatValue (pageName + " Drive");
    driveValue.slider.setValue (drive, juce::dontSendNotification);
    driveBox->comboBox.setSelectedId (static_cast<int> (drive), juce::dontSendNotification);

    fltSlpValue.slider.setValue (processor.getFloatValue (pageName + " Mode"), juce::dontSendNotification);
    updateFilterSlopeComboBox();
}
