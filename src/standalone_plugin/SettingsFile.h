#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace standalone
{
/** The user settings, read from and written to the framework's XML
    properties document (root "PROPERTIES", one "VALUE" per key with
    "name" and "val", or the value as a child element when it is XML) by the
    program itself rather than by `juce::PropertiesFile`:

    - reading goes through the guarded XML reader, so a damaged file reads
      as empty instead of hanging the start;
    - writing goes through the atomic writer, so a full disk keeps the old
      file whole and the failure is reported (and retried at the next save)
      instead of leaving a truncated copy.

    It is a `juce::PropertiesFile` for everything else (values, change
    messages). The framework's own `save`, `saveIfNeeded` and `reload` do
    nothing here, and `getFile` is empty: use `writeIfNeeded`. Changes are
    written `millisecondsBeforeSaving` after the last one while the message
    loop runs (never, for 0 or less), by `writeIfNeeded` and by the
    destructor. Message thread only.
*/
class SettingsFile final : public juce::PropertiesFile
{
public:
    SettingsFile (const juce::File& location, int millisecondsBeforeSaving);
    ~SettingsFile() override;

    /** Writes the file when a value changed since the last write. The
        result says why a write failed; the changes stay pending. */
    juce::Result writeIfNeeded();

protected:
    void propertyChanged() override;

private:
    struct SaveTimer final : juce::Timer
    {
        explicit SaveTimer (SettingsFile& f) : owner (f) {}
        void timerCallback() override;
        SettingsFile& owner;
    };

    void read();
    juce::String createDocument();

    const juce::File settingsFile;
    const int saveDelayMs;
    SaveTimer saveTimer { *this };
};
}
