#pragma once

#include <juce_core/juce_core.h>

/** The names the library's text files may use instead of numbers for the
    selector and switch parameters (waveforms, filter modes, loops, sync
    rates, switches). */
namespace factorypresets::valuenames
{
/** The value `name` stands for with parameter `identifier`; false when the
    name means nothing there. */
bool lookUp (const juce::String& identifier, const juce::String& name, float& value);
}
