#pragma once

#include <juce_core/juce_core.h>

/** The file-system work of the preset store: finding preset files and bank
    folders, tidying empty banks and writing the store's text files safely.

    Message thread; no state. Listings are not sorted: entries come in the
    order the file system lists them.
*/
namespace presetfolders
{
/** Every preset file at any depth below `folder`, its extension matched
    without regard to case. Symbolic links are followed, but never into a
    cycle. */
juce::Array<juce::File> findPresetFilesRecursively (const juce::File& folder);

/** The preset files lying directly in `folder` (not deeper). */
juce::Array<juce::File> findPresetFilesIn (const juce::File& folder);

/** The immediate sub-folders of `presetsFolder` that can be banks: those
    whose names pass the bank name rules (hidden folders do not). */
juce::Array<juce::File> listBankFolders (const juce::File& presetsFolder);

/** Removes each immediate sub-folder of `presetsFolder` that holds no entry
    at all; hidden entries count as entries. Nothing is removed recursively,
    and symbolic links are left alone, so nothing outside the folder can be
    touched. */
void removeEmptyBankFolders (const juce::File& presetsFolder);

/** `primary` when it exists as a file, else `fallback`. */
juce::File firstExistingFile (const juce::File& primary, const juce::File& fallback);

/** Replaces the whole content of `target` with `text` (UTF-8, no byte-order
    mark, line ends untouched) in one step: the text goes to a temporary file
    beside the target, which then takes the target's place, so a reader or a
    crash sees either the old or the new content, never a part. The target's
    folder must exist. */
juce::Result writeTextAtomically (const juce::File& target, const juce::String& text);
}
