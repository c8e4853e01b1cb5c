#include "plugincore/processor/AudioProcessorBase.h"

#include "platform/UntrustedValueTree.h"
#include "plugincore/processor/StoredNumber.h"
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
        // A preset a program change read and holds until its notes have
        // faded out comes too late now: this load is the later choice. The
        // notes that wait for it wait no longer.
        if (programChangeLoadAfterFade.take() != nullptr && programChangeLoad == ProgramChangeLoad::none)
            audioMailbox.reportProgramChangeLoaded (programChangeLoadAfterFade.latestAnswered(), 0);

        if (auto* engineData = findChildIgnoringCase (*document, "EngineData"))
            loadEngineDataFromXml (engineData);

        updateUIFromEngine();

        if (auto* saved = findChildIgnoringCase (*document, getStateName()))
        {
            juce::AudioProcessorValueTreeState loaded (*this, nullptr);
            loaded.replaceState (platform::untrustedvaluetree::fromXml (*saved));

            if (source == LoadSource::pluginState)
                restoreEditorAndPreset (loaded.state);

            // The engine data holds what the macros drove at their saved
            // positions, and the macros re-apply themselves after every
            // change: left anywhere else, they would pull the loaded values
            // away again as soon as the load ends.
            restoreMacroPositions (loaded.state);

            midiMap.loadState (loaded);
            macroMap.loadState (loaded);
            parameterMap.loadState (loaded);
        }

        if (source == LoadSource::pluginState)
            onPluginStateLoaded (document);
        else
            loadPluginStateFromPreset (document);

        if (programChangeLoad == ProgramChangeLoad::none)
            audioMailbox.requestEngineReset();
        else
            programChangeLoad = ProgramChangeLoad::soundReplaced;
    }

    togglePresetChanged();

    // A program change's load leaves its notes to the audio thread: a release
    // now would land at a later block, among the notes played after the
    // change.
    if (programChangeLoad == ProgramChangeLoad::none)
        releaseKeyState();
}

void AudioProcessorBase::restoreMacroPositions (const juce::ValueTree& saved)
{
    for (const auto& id : macroMap.macroIds)
    {
        const auto found = parametersById.find (id);
        const auto entry = saved.getChildWithProperty ("id", id);

        if (found == parametersById.end() || found->second == nullptr || ! entry.isValid())
            continue;

        const auto value = readStoredNumber (entry.getProperty ("value").toString());
        if (! value.has_value())
            continue;

        // Set as updateUIFromEngine sets the engine-bound parameters; the
        // tree follows on the framework's timer or as the loading guard ends.
        auto& parameter = *found->second;
        parameter.setValue (parameter.convertTo0to1 (*value));
        parameter.sendValueChangedMessageToListeners (parameter.getValue());
    }
}
} // namespace KRPluginCore
