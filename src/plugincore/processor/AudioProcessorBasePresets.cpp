#include "plugincore/processor/AudioProcessorBase.h"
#include "plugincore/processor/PresetViews.h"

#include "platform/AtomicFile.h"
#include "platform/UntrustedXml.h"
#include "plugincore/processor/XmlLookup.h"
#include "preset_handling/store/PresetFolders.h"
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
/** The file of preset `name` (normalised) in user bank `bank`. Names come
    from the user, so neither may leave the presets folder (the store's
    lookup checks both). */
juce::Result resolveUserPresetFile (const KRPresetHandler& store, const juce::String& name, const juce::String& bank, juce::File& file)
{
    juce::File target;
    if (auto result = store.getUserPresetFile (name, bank, target); result.failed())
        return result;

    // Said up front, rather than as a failed write.
    if (target.getFileName().getNumBytesAsUTF8() > static_cast<size_t> (platform::atomicfile::maxTargetNameBytes))
        return juce::Result::fail ("The preset name \"" + name + "\" is too long. Please choose a shorter name.");

    file = target;
    return juce::Result::ok();
}
} // namespace

juce::Result AudioProcessorBase::writePresetFile (const preset& p, const juce::File& file)
{
    // The store's rule, before anything is made: not even the bank folder
    // may appear among the factory presets.
    if (auto allowed = mayWritePresetFile (file, p.name, p.bank); allowed.failed())
        return allowed;

    if (const auto bankFolder = file.getParentDirectory(); ! bankFolder.isDirectory())
        if (const int error = presetfolders::makeFolderLevels (bankFolder); error != 0)
            return juce::Result::fail ("The preset \"" + p.name + "\" was not saved: the bank \"" + p.bank
                                       + "\" was not made: " + presetfolders::whyNotChanged (bankFolder, error) + ".");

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

    // Through a temporary file with every byte checked: a full disk leaves
    // an earlier file of that name as it was. A preset file that is a link
    // becomes a file of its own, and what it led to stays as it was.
    const auto written = platform::atomicfile::replaceWithText (file, root.toString(), platform::atomicfile::Links::replace);

    for (auto* element : presetXmlElements)
        if (element != nullptr)
            root.removeChildElement (element, false);

    presetXmlElements.clear (true);

    return written;
}

void AudioProcessorBase::savePreset (const preset& p)
{
    // The library reads names and banks back trimmed and normalised: save
    // them so.
    auto record = p;
    record.name = presetnames::normalise (p.name);
    record.bank = presetnames::normalise (p.bank);

    juce::File file;
    auto result = resolveUserPresetFile (*this, record.name, record.bank, file);
    if (result.wasOk())
        result = writePresetFile (record, file);

    lastPresetWrite = result;

    if (result.failed())
    {
        reportPresetError (result.getErrorMessage());
        return;
    }

    // The record describes the file actually written.
    record.filePath = file.getFullPathName();
    presetSaved (record);
    presetModified = false;
    togglePresetChanged();
}

void AudioProcessorBase::overwritePreset()
{
    // The preset the processor reports as current (the one just loaded, or
    // just saved as a new preset) is rewritten, and only when it is a user
    // preset whose file exists. Anything else (a factory preset, an index that
    // names no preset) is refused with a message, editor or not.
    const auto record = getPresetFromAllPresets (getPresetName(), getPresetBank());
    const juce::File file (record.filePath);

    if (currentPresetIsSavedUserPreset())
    {
        lastPresetWrite = writePresetFile (record, file);

        if (lastPresetWrite.failed())
        {
            reportPresetError (lastPresetWrite.getErrorMessage());
            return;
        }

        presetModified = false;
        togglePresetChanged();
        return;
    }

    lastPresetWrite = juce::Result::fail ("Only a user preset can be overwritten. Save this sound as a new preset instead.");
    reportPresetError (lastPresetWrite.getErrorMessage());
}

void AudioProcessorBase::loadPreset (const juce::String& filePath)
{
    auto document = readPresetDocument (filePath);

    // Nothing to load: no file was chosen (a selection that found no preset),
    // or the file is gone, damaged or not a preset. Nothing changes then:
    // the sound, its edits and the notes held stay as they are. No preset
    // is named for that sound, so "Save" cannot write it into the file.
    if (document == nullptr)
    {
        presetCouldNotBeLoaded (filePath);
        togglePresetChanged();
        return;
    }

    // A program change while notes sound: they fade out in their own sound
    // before the preset is loaded (see ProgramChangeLoadAfterFade).
    if (programChangeLoad == ProgramChangeLoad::loadingAfterFade)
    {
        programChangeLoadAfterFade.hold (std::move (document), audioMailbox.blocksBegunSoFar(), juce::Time::getMillisecondCounterHiRes());
        programChangeLoad = ProgramChangeLoad::heldForFade;
        return;
    }

    beginLoadingGuard();
    loadDocument (document.get(), LoadSource::presetFile);
}

std::unique_ptr<juce::XmlElement> AudioProcessorBase::readPresetDocument (const juce::String& filePath) const
{
    if (filePath.isEmpty() || ! juce::File::isAbsolutePath (filePath) || ! juce::File (filePath).existsAsFile())
        return nullptr;

    auto document = platform::untrustedxml::parse (juce::File (filePath));

    // Any root will do, but a document holding neither part a preset is
    // made of is a file of another kind.
    if (document != nullptr && findChildIgnoringCase (*document, "EngineData") == nullptr
        && findChildIgnoringCase (*document, getStateName()) == nullptr)
        return nullptr;

    return document;
}

void AudioProcessorBase::loadDefaultPreset (const juce::String& name)
{
    pendingDefaultPresetActive = false;

    // Without the default preset (resources not installed) the initial sound
    // stays, and no preset is named for it (index 0 would name the first
    // factory one).
    if (getPresetFromAllPresets (name, getPresetBank()).filePath.isEmpty())
    {
        clearCurrentPreset();
        return;
    }

    selectPreset (-1.0f, name, getPresetBank());
}

void AudioProcessorBase::showPresetBrowser (bool show)
{
    // The preset browser is part of the editor; without one there is nothing
    // to show or hide.
    if (auto* views = dynamic_cast<PresetViews*> (getActiveEditor()))
        views->showPresetBrowser (show);
}

void AudioProcessorBase::showSavePresetDailog()
{
    // The save dialog belongs to the editor; without one there is no dialog.
    if (auto* views = dynamic_cast<PresetViews*> (getActiveEditor()))
        views->showSavePresetDailog();
}

void AudioProcessorBase::reportPresetError (const juce::String& message)
{
    if (presetErrorReporter)
    {
        presetErrorReporter (message);
        return;
    }

    // In the program's own dialog, as every other preset message (the store
    // keeps it until there is an editor to show it).
    reportProblem ("Save Preset", message);
}
} // namespace KRPluginCore
