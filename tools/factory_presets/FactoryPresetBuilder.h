#pragma once

#include "FactoryPresetSource.h"

/** Turns a source preset into its ".Velmora" file with the program's own
    preset writer: a fresh processor takes the preset's engine values, macro
    assignments, macro ranges and labels, saves it as a user preset, and the
    written file is placed below the factory folder, marked as a factory
    preset.

    Message thread. The process's HOME and XDG folders must point at a scratch
    folder: saving goes through the user presets folder there.
*/
namespace factorypresets
{
/** Writes `source` to factoryFolder/<type>/<name>.Velmora, replacing an
    earlier file. */
juce::Result buildPresetFile (const SourcePreset& source, const juce::File& factoryFolder);
}
