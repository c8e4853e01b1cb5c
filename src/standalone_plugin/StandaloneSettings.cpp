#include "standalone_plugin/StandaloneSettings.h"

#include "platform/LinuxFolders.h"

namespace standalone
{
StandaloneSettings::StandaloneSettings (const juce::String& applicationName, const juce::String& applicationVersion)
{
    options.applicationName = applicationName;
    options.filenameSuffix = applicationVersion + ".settings";
    options.folderName = {};
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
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
        userSettings = std::make_unique<juce::PropertiesFile> (getFile(), options);

    return userSettings.get();
}

void StandaloneSettings::saveIfNeeded()
{
    if (userSettings != nullptr)
        userSettings->saveIfNeeded();
}
}
