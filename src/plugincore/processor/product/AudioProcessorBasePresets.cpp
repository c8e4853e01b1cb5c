#include "plugincore/processor/product/AudioProcessorBase.h"

#include "plugincore/processor/product/XmlLookup.h"
#include "preset_handling/store/PresetNameRules.h"

// Preset files: writing a new user preset, overwriting the current one,
// loading a file into the engine, the parameters and the mapping models, and
// the default preset. Message thread.
//
// A preset file is "VelmoraAU" with the children "Info", the parameter state
// tree ("enginewrapperstate", with the mapping trees), anything the store hook
// adds, and "EngineData".

namespace KRPluginCore
{
namespace
{
    const juce::String presetExtension { ".Velmora" };

    /** The file of preset `name` in user bank `bank`, created folder included.
        Names come from the user, so neither may leave the presets folder. */
    juce::Result resolveUserPresetFile (const juce::String& name, const juce::String& bank, juce::File& file)
    {
        juce::File bankFolder;
        if (auto result = presetnames::childInside (KRPresetHandler::getPresetsFolder(), bank, "bank name", bankFolder); result.failed())
            return result;

        if (auto result = presetnames::checkName (name, "preset name"); result.failed())
            return result;

        // The library scan reads a preset's name back from its file name with
        // the blanks at either end trimmed, and lists only names that pass the
        // rules. A name that passes only untrimmed ("   ", " .x") would be
        // written and then never be listed again, so it is refused here.
        if (auto result = presetnames::checkName (name.trim(), "preset name"); result.failed())
            return result;

        if (! bankFolder.isDirectory())
            if (auto result = bankFolder.createDirectory(); result.failed())
                return juce::Result::fail ("The bank folder could not be created: " + result.getErrorMessage());

        return presetnames::childInside (bankFolder, name + presetExtension, "preset name", file);
    }
} // namespace

juce::Result AudioProcessorBase::writePresetFile (const preset& p, const juce::File& file)
{
    macroMap.saveState (*valueTreeState);
    midiMap.saveState (*valueTreeState);
    parameterMap.saveState (*valueTreeState);
    const auto state = valueTreeState->copyState();

    juce::XmlElement root ("VelmoraAU");

    auto* info = presetXmlElements.add (new juce::XmlElement ("Info"));
    setInfoElement (*info, p);

    if (auto stateXml = state.createXml())
        presetXmlElements.add (stateXml.release());

    addMiscChildElements();
    presetXmlElements.add (getEngineDataAsXml().release());

    for (auto* element : presetXmlElements)
        if (element != nullptr)
            root.addChildElement (element);

    // writeTo goes through a temporary file, so a failed write leaves any
    // earlier file of that name as it was.
    const auto written = root.writeTo (file, {});

    for (auto* element : presetXmlElements)
        if (element != nullptr)
            root.removeChildElement (element, false);

    presetXmlElements.clear (true);

    return written ? juce::Result::ok()
                   : juce::Result::fail ("The preset could not be written to " + file.getFullPathName() + ".");
}

void AudioProcessorBase::savePreset (const preset& p)
{
    juce::File file;
    auto result = resolveUserPresetFile (p.name, p.bank, file);
    if (result.wasOk())
        result = writePresetFile (p, file);

    if (result.failed())
    {
        reportPresetError (result.getErrorMessage());
        return;
    }

    // The record describes the file actually written.
    auto record = p;
    record.filePath = file.getFullPathName();

    const auto putInto = [&record] (juce::Array<preset>& list)
    {
        const auto i = getPresetIndexIfPreset (record, list);
        if (i < 0)
            list.add (record);
        else
            list.set (i, record);
        return i;
    };

    putInto (allPresets);
    putInto (userPresets);

    auto bankList = bankMap[record.bank];
    const auto j = putInto (bankList);
    bankMap.set (record.bank, bankList);

    if (j < 0)
        userPresetNames.add (record.name);

    currentPresetIndex = getPresetIndex (record.name, record.bank);
    presetModified = false;
    togglePresetChanged();
}

void AudioProcessorBase::overwritePreset()
{
    // Only ever the file of the user preset the player is on: the current
    // index must name an existing user preset whose name is the current
    // preset name. Anything else (a factory preset, a stale index from an
    // older library) becomes a save as a new preset.
    const auto firstUser = factoryPresetNames.size();
    const auto index = currentPresetIndex;

    if (index >= firstUser && index < allPresets.size())
    {
        const auto record = allPresets[index];
        const juce::File file (record.filePath);

        if (record.bank.isNotEmpty() && record.name == currentPresetName && file.existsAsFile())
        {
            if (const auto result = writePresetFile (record, file); result.failed())
            {
                reportPresetError (result.getErrorMessage());
                return;
            }

            presetModified = false;
            togglePresetChanged();
            return;
        }
    }

    if (getActiveEditor() != nullptr)
        showSavePresetDailog();
    else
        reportPresetError ("Only a user preset can be overwritten. Save this sound as a new preset instead.");
}

void AudioProcessorBase::loadPreset (const juce::String& filePath)
{
    beginLoadingGuard();

    const auto finish = [this]
    {
        togglePresetChanged();
        releaseKeyState();
    };

    if (filePath.isEmpty() || ! juce::File::isAbsolutePath (filePath) || ! juce::File (filePath).existsAsFile())
        return finish();

    const juce::File file (filePath);
    currentPresetName = file.getFileNameWithoutExtension().trim();

    // A file that is not XML loads nothing, but the player's keys are still
    // released, as for a missing file.
    const auto document = juce::parseXML (file);
    if (document == nullptr)
        return finish();

    if (auto* engineData = findChildIgnoringCase (*document, "EngineData"))
    {
        loadEngineDataFromXml (engineData);
        updateUIFromEngine();
    }

    auto* saved = findChildIgnoringCase (*document, getStateName());
    if (saved == nullptr)
        return;

    {
        juce::AudioProcessorValueTreeState loaded (*this, nullptr);
        loaded.replaceState (juce::ValueTree::fromXml (*saved));

        midiMap.loadState (loaded);
        macroMap.loadState (loaded);
        parameterMap.loadState (loaded);
    }

    loadPluginStateFromPreset (document.get());
    audioMailbox.requestEngineReset();
    finish();
}

void AudioProcessorBase::loadDefaultPreset (const juce::String& name)
{
    selectPreset (-1.0f, name, getPresetBank());
    pendingDefaultPresetActive = false;
}

void AudioProcessorBase::showPresetBrowser (bool)
{
    // The preset browser is part of the editor; until the editor has one there
    // is nothing to show or hide.
    juce::ignoreUnused (getActiveEditor());
}

void AudioProcessorBase::showSavePresetDailog()
{
    // The save dialog belongs to the editor; without one there is no dialog.
}

void AudioProcessorBase::reportPresetError (const juce::String& message)
{
    if (presetErrorReporter)
    {
        presetErrorReporter (message);
        return;
    }

    // Without a screen (a headless run) there is nobody to tell.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Save preset...", message);
}
} // namespace KRPluginCore
