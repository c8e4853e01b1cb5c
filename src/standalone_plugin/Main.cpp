#include "plugincore/processor/AudioProcessorBase.h"
#include "standalone_plugin/KRStandaloneFilterApp.h"
#include "standalone_plugin/ProcessorFactory.h"

/** The program: the standalone application running the synth with its editor. */
class VelmoraApplication final : public KRStandaloneFilterApp
{
public:
    VelmoraApplication() : KRStandaloneFilterApp (standalone::createVelmoraProcessor, KRPluginCore::isKeyHeldOnScreen) {}
};

START_JUCE_APPLICATION (VelmoraApplication)
