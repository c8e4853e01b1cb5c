#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace standalone
{
/** Makes the synth's audio processor for the standalone host.

    Called once by `KRStandalonePluginHolder::createPlugin()` on the message
    thread, while the framework's wrapper type for new processors is the
    standalone wrapper. Never returns null.

    This is the single point where the standalone program learns which
    processor it runs; the holder does everything else (buses, rate, feedback
    flag) itself.
*/
std::unique_ptr<juce::AudioProcessor> createVelmoraProcessor();
}
