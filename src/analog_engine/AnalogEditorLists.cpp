/*
 * Builds the editor's presentation lists for the analog engine from fixed data: a hard-coded set
 * of button-driven parameter identifiers, a tooltip list made by walking AnalogParameterTable in
 * engine-index order and filtering out that set, and a radio-button map filled from the static
 * radioButtons array. Each function builds a new container on every call and keeps no state
 * between calls.
 */
#include "analog_engine/AnalogEditorLists.h"

#include "analog_engine/AnalogParameterTable.h"
#include "analog_engine/velmoraparameters.h"

namespace ids = KRAnalogParameters;

namespace
{
// One radio button: the selector parameter it writes, the option identifier naming the button, and
// the value it selects. The array holds the addresses of the identifier constants rather than
// String copies.
struct RadioButton
{
    const juce::String* parameter;
    const juce::String* option;
    // Lies inside the parameter's range in AnalogParameterTable: waveforms 1..4, LFO sync 0..1,
    // filter modes 1..10, group selection 1..11.
    int value;
};

/* Insertion order matters: entries of one key come out in this order. The
   filter buttons are named after the panel's labels, not after the responses
   their values select: "BP" selects 7 (a high-pass) and "HP" selects 3 (a
   band-pass), and likewise for the type-2 pair. Stored presets hold the values,
   so they stay as they are. The notch modes 5 and 6 have no button. */
const RadioButton radioButtons[] {
    { &ids::Osc1_Waveform, &ids::Osc1_Waveform_sin, 1 },
    { &ids::Osc1_Waveform, &ids::Osc1_Waveform_saw, 2 },
    { &ids::Osc1_Waveform, &ids::Osc1_Waveform_rect, 3 },
    { &ids::Osc1_Waveform, &ids::Osc1_Waveform_noise, 4 },
    { &ids::Osc2_Waveform, &ids::Osc2_Waveform_sin, 1 },
    { &ids::Osc2_Waveform, &ids::Osc2_Waveform_saw, 2 },
    { &ids::Osc2_Waveform, &ids::Osc2_Waveform_rect, 3 },
    { &ids::Osc2_Waveform, &ids::Osc2_Waveform_noise, 4 },
    { &ids::LFO1_Sync, &ids::LFO1_Sync_Hz, 0 },
    { &ids::LFO1_Sync, &ids::LFO1_Sync_Note, 1 },
    { &ids::LFO2_Sync, &ids::LFO2_Sync_Hz, 0 },
    { &ids::LFO2_Sync, &ids::LFO2_Sync_Note, 1 },
    { &ids::Filter1_Mode, &ids::Filter1_Mode_LP, 1 },
    { &ids::Filter1_Mode, &ids::Filter1_Mode_BP, 7 },
    { &ids::Filter1_Mode, &ids::Filter1_Mode_HP, 3 },
    { &ids::Filter1_Mode, &ids::Filter1_Mode_Formant, 9 },
    { &ids::Filter1_Mode, &ids::Filter1_Mode_LP_type2, 2 },
    { &ids::Filter1_Mode, &ids::Filter1_Mode_BP_type2, 8 },
    { &ids::Filter1_Mode, &ids::Filter1_Mode_HP_type2, 4 },
    { &ids::Filter1_Mode, &ids::Filter1_Mode_Formant_type2, 10 },
    { &ids::Filter2_Mode, &ids::Filter2_Mode_LP, 1 },
    { &ids::Filter2_Mode, &ids::Filter2_Mode_BP, 7 },
    { &ids::Filter2_Mode, &ids::Filter2_Mode_HP, 3 },
    { &ids::Filter2_Mode, &ids::Filter2_Mode_Formant, 9 },
    { &ids::Filter2_Mode, &ids::Filter2_Mode_LP_type2, 2 },
    { &ids::Filter2_Mode, &ids::Filter2_Mode_BP_type2, 8 },
    { &ids::Filter2_Mode, &ids::Filter2_Mode_HP_type2, 4 },
    { &ids::Filter2_Mode, &ids::Filter2_Mode_Formant_type2, 10 },
    { &ids::Group_Selection, &ids::Group_Selection_Amp1, 1 },
    { &ids::Group_Selection, &ids::Group_Selection_Amp2, 2 },
    { &ids::Group_Selection, &ids::Group_Selection_Filter1, 3 },
    { &ids::Group_Selection, &ids::Group_Selection_Filter2, 4 },
    { &ids::Group_Selection, &ids::Group_Selection_Lfo1, 5 },
    { &ids::Group_Selection, &ids::Group_Selection_Lfo2, 6 },
    { &ids::Group_Selection, &ids::Group_Selection_Master, 7 },
    { &ids::Group_Selection, &ids::Group_Selection_Osc1, 8 },
    { &ids::Group_Selection, &ids::Group_Selection_Osc2, 9 },
    { &ids::Group_Selection, &ids::Group_Selection_Vibrato, 10 },
    { &ids::Group_Selection, &ids::Group_Selection_Noise, 11 },
};
} // namespace

// The order here is fixed and independent of the table's row order. paramsWithTooltipValue only
// tests membership in this list, so its own order does not depend on this one.
juce::StringArray AnalogEditorLists::paramsControlledByButtons()
{
    return { ids::Noise_Enabled, ids::Osc1_Enabled, ids::LFO1_Enabled, ids::LFO2_Enabled,
             ids::Osc2_Enabled, ids::Filter2_Follow, ids::Filter1_Enabled, ids::Filter2_Enabled,
             ids::Amp1_Enabled, ids::Amp2_Enabled, ids::Vibrato_Enabled, ids::Glissando_Enabled,
             ids::Unsion_Enabled, ids::Osc1_Waveform, ids::Osc2_Waveform, ids::LFO1_Sync,
             ids::LFO2_Sync, ids::Filter1_Mode, ids::Filter2_Mode, ids::Group_Selection };
}

juce::StringArray AnalogEditorLists::paramsWithTooltipValue()
{
    const auto buttonDriven = paramsControlledByButtons();
    juce::StringArray list;

    // Walks the rows in engine-index order, so the result follows the table. Each LFO's two sync
    // options land where its sync row sits, and the sync parameter itself is left out because it
    // is button-driven.
    for (int i = 0; i < AnalogParam::count; ++i)
    {
        const auto& id = *AnalogParameterTable::getRow (i).identifier;

        // "Filter2 Follow" is a switch whose tooltip still shows its state.
        if (! buttonDriven.contains (id) || id == ids::Filter2_Follow)
            list.add (id);

        // The sync switches' own options keep value tooltips.
        if (id == ids::LFO1_Sync)
            list.addArray ({ ids::LFO1_Sync_Hz, ids::LFO1_Sync_Note });
        else if (id == ids::LFO2_Sync)
            list.addArray ({ ids::LFO2_Sync_Hz, ids::LFO2_Sync_Note });
    }

    return list;
}

// Emplaces one entry per radioButtons element, in array order, keyed by the dereferenced parameter
// identifier.
KREngine::RadioButtonMap AnalogEditorLists::radioButtonMap()
{
    KREngine::RadioButtonMap map;

    for (const auto& button : radioButtons)
    {
        KREngine::RadioButtonDescription description;
        // The option pointer is passed through unchanged, so the description refers to the same
        // identifier object that the array points at.
        description.optionId = button.option;
        description.buttonValue = button.value;
        map.emplace (*button.parameter, std::move (description));
    }

    return map;
}
