#pragma once

#include <juce_core/juce_core.h>

/** Identifiers of the parameters the processor base adds to every product's
    engine parameters. Each identifier has a name constant with the same text:
    the host shows the name, everything else addresses the parameter by its
    identifier. */
namespace KRBaseParameters
{
inline const juce::String macro1ID { "Macro 1" };
inline const juce::String macro2ID { "Macro 2" };
inline const juce::String macro3ID { "Macro 3" };
inline const juce::String macro4ID { "Macro 4" };
inline const juce::String modWheelID { "Mod-Wheel" };
inline const juce::String pitchBendID { "PitchBend" };

inline const juce::String macro1Name { macro1ID };
inline const juce::String macro2Name { macro2ID };
inline const juce::String macro3Name { macro3ID };
inline const juce::String macro4Name { macro4ID };
inline const juce::String modWheelName { modWheelID };
inline const juce::String pitchBendName { pitchBendID };
} // namespace KRBaseParameters
