#pragma once

#include <memory>

class AnalogPluginProcessor;

/** Makes the synth's processor, complete: constructed, its parameter state
    built, the folder names set, the preset library scanned and the default
    preset pending. The standalone holder calls it once, on the message
    thread, while the wrapper type of new processors is the standalone one;
    the holder then sets the rate, block size and buses itself. */
std::unique_ptr<AnalogPluginProcessor> createAnalogPluginProcessor();
