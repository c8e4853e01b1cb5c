#include "standalone_plugin/StandaloneDeviceManager.h"

#include "platform/JackMessages.h"
#include "standalone_plugin/KeptDeviceType.h"

namespace standalone
{
void StandaloneDeviceManager::createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    if (deviceTypeFactory)
    {
        deviceTypeFactory (types);
    }
    else
    {
        // Asking for a JACK server that does not run is how JACK is tried: quietly.
        platform::silenceJackLibraryMessages();
        AudioDeviceManager::createAudioDeviceTypes (types);
    }

    for (int i = 0; i < types.size(); ++i)
    {
        if (types[i]->getTypeName() == "JACK")
        {
            // Its library calls a device back after its server quit.
            auto jack = std::unique_ptr<juce::AudioIODeviceType> (types.removeAndReturn (i));
            types.insert (0, new KeptDeviceType (std::move (jack)));
            break;
        }
    }
}
}
