#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

#include "standalone_plugin/SettingsFile.h"

namespace standalone
{
/** The application's user settings file: one XML properties file per
    program version, "<application>.<version>.settings" in the folder
    "<application>" of the per-user application-data folder
    ($XDG_CONFIG_HOME, else ~/.config).

    It plays the part of `juce::ApplicationProperties` for the user file
    only: JUCE's own default location on Linux is a dotted folder in $HOME,
    so the file is named here. It is read and written by `SettingsFile`
    (guarded reading, atomic writing) in the framework's format.

    The file is opened lazily, at the first `getUserSettings()`, which also
    removes temporary files an interrupted save left in its folder; a
    missing, unreadable or damaged file reads as empty, so every key takes
    its default. Changes are written 3000 ms after the last one while the
    message loop runs, and by `saveIfNeeded()` (not by the framework's
    `juce::PropertiesFile::saveIfNeeded`, which does nothing here).
    Message thread only.
*/
class StandaloneSettings
{
public:
    StandaloneSettings (const juce::String& applicationName, const juce::String& applicationVersion);

    /** The options the file is opened with (XML, 3000 ms, case-sensitive keys). */
    const juce::PropertiesFile::Options& getOptions() const noexcept { return options; }

    /** Where the file lives; nothing is created. */
    juce::File getFile() const;

    /** Opens the file on first use; stays owned here. Never null. */
    juce::PropertiesFile* getUserSettings();

    /** Writes the file when it has unsaved changes. A failed write keeps
        the old file whole, is logged and returned, and stays pending; the
        program carries on with what it has in memory. */
    juce::Result saveIfNeeded();

private:
    juce::PropertiesFile::Options options;
    std::unique_ptr<SettingsFile> userSettings;
};
}
