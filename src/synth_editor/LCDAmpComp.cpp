/*
 * Adds an amplifier page's separator and its pan and level modulation groups to the envelope page.
 * Each parameter name is built from pageName, and the LFO amounts also carry the page's LFO
 * number.
 */
#include "synth_editor/LCDAmpComp.h"

LCDAmpComp::LCDAmpComp (const juce::String& name, AnalogPluginProcessor& owner)
    : LCDEnvelopePageComp (name, owner, name + " ")
{
    const auto p = pageName + " ";
    const auto n = lfoNumber();

    addSeparator (4, { 365, 10, 5, 106 });
    addModulationGroup (545, "Pan Mod", 84,
                        { { "LFO", p + "Pan Mod LFO" + n }, { "Key", p + "Pan Mod Keyboard" }, { "Env", p + "Pan Mod Env" } });
    addModulationGroup (815, "Level Mod", 150, { { "LFO", p + "Level Mod LFO" + n }, { "Key", p + "Level Mod Keyboard" } });
}
