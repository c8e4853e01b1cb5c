#include "plugincore/processor/AudioProcessorBase.h"

#include "platform/UntrustedValueTree.h"
#include "plugincore/processor/XmlLookup.h"

// Loading a sound, from a preset file or from a plug-in state. The two carry
// the same parts ("EngineData" and the parameter state tree with the mapping
// trees), and both are read by the one sequence here, so that every load
// leaves the processor alike: whatever the document lacks, the load ends the
// same way. Message thread.

namespace KRPluginCore
{
void AudioProcessorBase::loadDocument (juce::XmlElement* document, LoadSource source)
{
    if (document != nullptr)
    {
        if (auto* engineData = findChildIgnoringCase (*document, "EngineData"))
            loadEngineDataFromXml (engineData);

        updateUIFromEngine();

        if (auto* saved = findChildIgnoringCase (*document, getStateName()))
        {
            juce::AudioProcessorValueTreeState loaded (*this, nullptr);
            loaded.replaceState (platform::untrustedvaluetree::fromXml (*saved));

            if (source == LoadSource::pluginState)
                restoreEditorAndPreset (loaded.state);

            midiMap.loadState (loaded);
            macroMap.loadState (loaded);
            parameterMap.loadState (loaded);
        }

        if (source == LoadSource::pluginState)
            onPluginStateLoaded (document);
        else
            loadPluginStateFromPreset (document);

        audioMailbox.requestEngineReset();
    }

    togglePresetChanged();
    releaseKeyState();
}
} // namespace KRPluginCore
