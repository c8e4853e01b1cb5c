#pragma once

#include "plugincore/processor/product/AnalogPluginProcessor.h"

#include <memory>

/** Makes the synth's processor, complete: constructed, with `makeEditor` as
    its editor maker (none: a processor without an editor), its parameter
    state built, the folder names set, the preset library scanned and the
    default preset pending. The program makes it once, on the message thread,
    while the wrapper type of new processors is the standalone one (see
    standalone/ProcessorFactory.h); the standalone holder then sets the rate,
    block size and buses itself. */
std::unique_ptr<AnalogPluginProcessor> createAnalogPluginProcessor (AnalogPluginProcessor::EditorMaker makeEditor = {});
