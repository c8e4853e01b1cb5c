#include "standalone_plugin/StandaloneDeviceManager.h"

namespace standalone
{
void StandaloneDeviceManager::createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    if (deviceTypeFactory)
    {
        deviceTypeFactory (types);
        return;
    }

    AudioDeviceManager::createAudioDeviceTypes (types);

    for (int i = 0; i < types.size(); ++i)
        if (types[i]->getTypeName() == "JACK")
            types.move (i, 0);
}
}
