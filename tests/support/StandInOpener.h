#pragma once

#include "support/ScopedEnv.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <thread>

namespace testsupport
{
/** A stand-in for the desktop's opener, "xdg-open", first on PATH while it
    lives: it writes each argument it gets on a line of its own into a
    record file and ends with `status` (3 is the opener's "no program for
    it"). Made `missing`, PATH holds no opener at all. Either way no real
    browser or file manager starts. */
class StandInOpener
{
public:
    explicit StandInOpener (int status = 0, bool missing = false)
    {
        folder.createDirectory();

        if (! missing)
        {
            // Only shell built-ins and absolute paths: PATH holds this folder alone.
            const auto part = record.getFullPathName() + ".part";
            const auto script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + part + "\"\n/bin/mv \"" + part
                              + "\" \"" + record.getFullPathName() + "\"\nexit " + juce::String (status) + "\n";
            folder.getChildFile ("xdg-open").replaceWithText (script, false, false, "\n");
            folder.getChildFile ("xdg-open").setExecutePermission (true);
        }
    }

    ~StandInOpener()
    {
        folder.deleteRecursively();
        record.deleteFile();
    }

    /** The arguments the stand-in got, once it has run (at most 5 s). */
    juce::StringArray recordedArguments() const
    {
        for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        lines.removeEmptyStrings (false);
        return lines;
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("stand-in-opener", {});
    const juce::File record = folder.getSiblingFile (folder.getFileName() + "-arguments");

private:
    ScopedEnv path { "PATH", folder.getFullPathName().toStdString() };
};
} // namespace testsupport
