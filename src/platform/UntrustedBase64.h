#pragma once

#include <juce_core/juce_core.h>

/** The one way the program decodes the framework's memory-block text
    (`juce::MemoryBlock::toBase64Encoding`: the byte count in decimal, ".",
    then six bits per character) when the text comes from outside: the
    plug-in state in the settings file, and binary values in a stored state
    or preset.

    The framework's decoder trusts the byte count: it reads it as a signed
    number and allocates that much before looking at the text, so a count of
    "-18238" asks for about 2^64 bytes and ends the program, and a large one
    allocates gigabytes for a few characters. So before the decoder sees a
    text, it is refused when:

    - it has no "." or the count before the first "." is not made of decimal
      digits only (no sign, no blanks, at least one digit);
    - the count is larger than the characters after the "." can hold at six
      bits each.

    Everything the framework writes passes. Any thread; no state.
*/
namespace platform::untrustedbase64
{
/** Ok when `text` may be handed to the framework's decoder; else why not. */
juce::Result check (juce::StringRef text);

/** Decodes `text` into `data` (replacing what it held) when `check` passes;
    otherwise `data` is left empty and the result says why. */
juce::Result decode (juce::StringRef text, juce::MemoryBlock& data);
}
