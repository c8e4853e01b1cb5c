#pragma once

#include "preset_handling/store/Preset.h"

/** The records of the factory preset files, read once per process.

    Every processor scans the factory presets as it is made: a host with
    several instances, or a program that makes one processor after another,
    would parse the same unchanging files again each time. A file is still
    read every time, and its record is parsed again only when its bytes
    differ from those its kept record was parsed from, so the record is
    always the one `presetfile::readRecord` gives for the file as it is now.
    Any thread (a lock guards the kept records; never the audio thread). */
namespace factoryrecords
{
/** `presetfile::readRecord (file, {})`, parsed only when the bytes at this
    path are new to the process. */
preset read (const juce::File& file);
}
