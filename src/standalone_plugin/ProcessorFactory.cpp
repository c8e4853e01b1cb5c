#include "standalone_plugin/ProcessorFactory.h"

#include "standalone_plugin/PlaceholderProcessor.h"

namespace standalone
{
// TEMPORARY until the synth processor exists: the window and the devices need
// a processor to host, so a silent stand-in with the synth's bus layout and an
// empty editor is made here. Replace this body with the synth processor's
// factory; nothing else in the standalone program has to change.
std::unique_ptr<juce::AudioProcessor> createVelmoraProcessor()
{
    return std::make_unique<PlaceholderProcessor>();
}
}
