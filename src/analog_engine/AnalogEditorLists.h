#pragma once

#include "analog_engine/KREngine.h"

/** How the analog engine's parameters are presented: which ones the editor
    drives with buttons, which tooltips show the value, and which radio button
    selects which value. Built fresh on every call (the processor and the
    editor ask once while they are built); message thread only.
*/
namespace AnalogEditorLists
{
/** The 20 parameters whose editor controls are buttons or radio groups. */
juce::StringArray paramsControlledByButtons();

/** The 150 identifiers whose tooltips show the current value: every parameter
    identifier except the button-driven ones ("Filter2 Follow" stays), plus the
    LFO sync option identifiers after their parameter. */
juce::StringArray paramsWithTooltipValue();

/** The 39 radio buttons of the selector parameters and the page selector. */
KREngine::RadioButtonMap radioButtonMap();
} // namespace AnalogEditorLists
