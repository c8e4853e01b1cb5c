/*
 * Names the user settings file and opens it once, on demand, as a SettingsFile built from the
 * stored options. saveIfNeeded hands pending changes to that file's writer and logs any failure.
 * Nothing is opened before the first getUserSettings.
 */
#include "standalone_plugin/StandaloneSettings.h"

#include "platform/AtomicFile.h"
#include "platform/LinuxFolders.h"

namespace standalone
{
StandaloneSettings::StandaloneSettings (const juce::String& applicationName, const juce::String& applicationVersion)
{
    options.applicationName = applicationName;
    // With version "1.2" the suffix is "1.2.settings"; getFile adds the dot, which gives
    // "<application>.1.2.settings".
    options.filenameSuffix = applicationVersion + ".settings";
    options.folderName = {};
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // Handed to SettingsFile as its save delay; a value of 0 or less would turn off timed saves.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
}

juce::File StandaloneSettings::getFile() const
{
    // Same naming as JUCE's own: a suffix without a leading dot gets one.
    const auto suffix = options.filenameSuffix.startsWithChar ('.') ? options.filenameSuffix
                                                                    : "." + options.filenameSuffix;

    return platform::userApplicationSupportFolder()
        .getChildFile (options.applicationName)
        .getChildFile (options.applicationName + suffix);
}

juce::PropertiesFile* StandaloneSettings::getUserSettings()
{
    if (userSettings == nullptr)
    {
        // Opened once, at start: what a kill left of an earlier save goes.
        platform::atomicfile::removeLeftoverTemporaries (getFile().getParentDirectory());
        // The leftovers are removed before the constructor reads the file.
        userSettings = std::make_unique<SettingsFile> (getFile(), options.millisecondsBeforeSaving);
    }

    return userSettings.get();
}

juce::Result StandaloneSettings::saveIfNeeded()
{
    // Before the file is opened there are no changes, so this reports success.
    if (userSettings == nullptr)
        return juce::Result::ok();

    const auto result = userSettings->writeIfNeeded();

    if (result.failed())
        juce::Logger::writeToLog (result.getErrorMessage());

    return result;
}
}
