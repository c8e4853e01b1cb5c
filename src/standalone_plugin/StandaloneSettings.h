#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace standalone
{
    /** The application's user settings file: one XML properties file per
        program version, "<application>.<version>.settings" in the folder
        "<application>" of the per-user application-data folder
        ($XDG_CONFIG_HOME, else ~/.config).

        It plays the part of `juce::ApplicationProperties` for the user file
        only: JUCE's own default location on Linux is a dotted folder in $HOME,
        so the file is named here and handed to `juce::PropertiesFile`.

        The file is opened lazily, at the first `getUserSettings()`; a missing
        or unreadable file reads as empty, so every key takes its default.
        Changes are written 3000 ms after the last one while the message loop
        runs, and by `saveIfNeeded()`. Message thread only.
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

        /** Writes the file when it has unsaved changes; a failed save is not
            reported (the program carries on with what it has in memory). */
        void saveIfNeeded();

    private:
        juce::PropertiesFile::Options options;
        std::unique_ptr<juce::PropertiesFile> userSettings;
    };
}
