#pragma once

#include <juce_core/juce_core.h>

/** The editor's five GUI states. A state received by name (from a GUI-state
    message) equals the constant with the same text; letter case counts. */
namespace KRBaseGuiStates
{
/** Normal editing, no mapping panel open. */
inline const juce::Identifier Default { "Default" };
/** The macro panel is open, no mapping. */
inline const juce::Identifier MacroHeader { "MacroHeader" };
/** Clicks on controls assign them to the selected macro. */
inline const juce::Identifier MacroMapping { "MacroMapping" };
/** MIDI learn: clicks on controls make them the learn target. */
inline const juce::Identifier MidiMapping { "MidiMapping" };
/** The macro panel's master mode: labels editable, Map buttons shown. */
inline const juce::Identifier MacroMasterMapping { "MacroMasterMapping" };
} // namespace KRBaseGuiStates
