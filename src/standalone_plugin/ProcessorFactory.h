#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace standalone
{
/** Makes the synth's audio processor as the program runs it: with the synth
    panel editor, whose header opens the audio/MIDI settings panel on the
    devices of the program's main window.

    The program's application object hands it to the holder, which calls it
    once on the message thread while the framework's wrapper type for new
    processors is the standalone wrapper. Never returns null.

    This is the single point where the program learns which processor and
    editor it runs; the holder does everything else (buses, rate, feedback
    flag) itself.
*/
std::unique_ptr<juce::AudioProcessor> createVelmoraProcessor();
}
