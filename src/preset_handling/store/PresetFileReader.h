#pragma once

#include "preset_handling/store/Preset.h"

/** Reading and writing the descriptive "Info" element of a preset file.

    The element is a direct child of the file's root, tagged "Info", with the
    text attributes "Category", "Styles", "Characteristics", "Genres",
    "Types", "Designer" and "Description". Message thread; no state.
*/
namespace presetfile
{
/** The record of the preset file `file` lying in user bank `bank` (empty for
    a factory preset). `name` is the file name without its extension, trimmed
    and in Unicode normal form C (`presetnames::normalise`).
    Attributes are read by exact name from the first root child whose tag is
    "Info" ignoring case; a missing "Designer" reads as "Halvorn", any other
    missing attribute as empty text. A file that is not XML (or that the
    guarded reader refuses) or has no "Info" child keeps the defaults of a new
    record: it is listed all the same. */
preset readRecord (const juce::File& file, const juce::String& bank);

/** The record `readRecord` gives for `file` when `bytes` is what
    `platform::untrustedxml::readFile` read of it (null: it read nothing). */
preset recordFrom (const juce::File& file, const juce::String& bank, const juce::MemoryBlock* bytes);

/** Sets the seven "Info" attributes from `p`, in file order. "Category" is
    always "User": only user presets are written by the program. */
void writeInfo (juce::XmlElement& info, const preset& p);

/** The preset name a file of that name would give; empty for files that do
    not carry the preset extension (matched without regard to case). */
juce::String presetNameOf (const juce::File& file);
}
