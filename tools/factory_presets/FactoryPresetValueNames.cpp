/*
 * Turns the names a preset text file may use for selector and switch parameters into the numbers
 * the engine stores. lookUp picks one vocabulary from the parameter identifier. A parameter whose
 * table row spans 0..1 in steps of 1 counts as a switch and takes off/on as 0/1. The other
 * vocabularies belong to fixed lists of identifiers, and each name's value is its position in the
 * list, counting from 1. An identifier outside every list, or a name missing from the chosen list,
 * returns false and leaves value unchanged.
 */
#include "FactoryPresetValueNames.h"

#include "analog_engine/AnalogParameterTable.h"

#include <initializer_list>
#include <utility>

namespace factorypresets::valuenames
{
namespace
{
    using Names = std::initializer_list<std::pair<const char*, float>>;

    // Scans the pairs in order and stops at the first exact match, so a miss never touches value.
    bool find (Names names, const juce::String& name, float& value)
    {
        for (const auto& [text, v] : names)
            if (name == text)
            {
                value = v;
                return true;
            }
        return false;
    }

    // Finds the identifier's row in the engine parameter table and judges it by range and step
    // alone. An identifier that no row carries is not a switch.
    bool isSwitch (const juce::String& identifier)
    {
        for (int i = 0; i < AnalogParam::count; ++i)
        {
            const auto& row = AnalogParameterTable::getRow (i);
            if (*row.identifier == identifier)
                return row.minValue == 0.0f && row.maxValue == 1.0f && row.step == 1.0f;
        }
        return false;
    }

    bool isOneOf (const juce::String& identifier, std::initializer_list<const char*> identifiers)
    {
        for (const auto* candidate : identifiers)
            if (identifier == candidate)
                return true;
        return false;
    }
} // namespace

bool lookUp (const juce::String& identifier, const juce::String& name, float& value)
{
    // Tested first, so any parameter shaped like a switch gets off/on even if a later list also
    // names it.
    if (isSwitch (identifier))
        return find ({ { "off", 0.0f }, { "on", 1.0f } }, name, value);

    if (isOneOf (identifier, { "Osc1 Waveform", "Osc2 Waveform" }))
        return find ({ { "sine", 1.0f }, { "saw", 2.0f }, { "pulse", 3.0f }, { "noise", 4.0f } }, name, value);

    if (isOneOf (identifier, { "LFO1 Waveform", "LFO2 Waveform" }))
        return find ({ { "sine", 1.0f }, { "triangle", 2.0f }, { "pulse", 3.0f }, { "sample-hold", 4.0f }, { "random", 5.0f } },
                     name, value);

    if (isOneOf (identifier, { "Filter1 Mode", "Filter2 Mode" }))
        return find ({ { "LP12", 1.0f }, { "LP24", 2.0f }, { "BP6", 3.0f }, { "BP12", 4.0f }, { "Notch2", 5.0f },
                       { "Notch4", 6.0f }, { "HP12", 7.0f }, { "HP24", 8.0f }, { "Formant6", 9.0f }, { "Formant12", 10.0f } },
                     name, value);

    if (isOneOf (identifier, { "Osc1 Sub_Sync", "Osc2 Sub_Sync" }))
        return find ({ { "sub", 1.0f }, { "sync", 2.0f } }, name, value);

    // Here "off" is 1, not 0 as for switches: the loop modes count from 1 like the other
    // selectors.
    if (isOneOf (identifier, { "Filter1 Env Loop", "Filter2 Env Loop", "Amp1 Loop", "Amp2 Loop" }))
        return find ({ { "off", 1.0f }, { "ad", 2.0f }, { "adr", 3.0f }, { "ar", 4.0f } }, name, value);

    if (isOneOf (identifier, { "Voice Priority" }))
        return find ({ { "high", 1.0f }, { "low", 2.0f }, { "last", 3.0f } }, name, value);

    if (isOneOf (identifier, { "LFO1 Rate Sync", "LFO2 Rate Sync" }))
    {
        // Each label's value is its index plus 1. For example "1/4" sits at index 13 and gives 14.
        static const char* const labels[] { "4d", "4", "4t", "2d", "2", "2t", "1d", "1", "1t", "1/2d", "1/2", "1/2t",
                                            "1/4d", "1/4", "1/4t", "1/8d", "1/8", "1/8t", "1/16d", "1/16", "1/16t",
                                            "1/32d", "1/32", "1/32t" };
        // The count 24 has to match the number of labels above.
        for (int i = 0; i < 24; ++i)
            if (name == labels[i])
            {
                value = (float) (i + 1);
                return true;
            }
    }

    // Also reached when a sync-rate name is not among the labels.
    return false;
}
} // namespace factorypresets::valuenames
