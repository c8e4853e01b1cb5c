#include "platform/DesktopOpener.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>

namespace
{
/** A scratch folder put in front of PATH with a fake "xdg-open" that writes
    each argument it gets on a line of its own into a record file. */
struct FakeOpener
{
    FakeOpener()
    {
        folder.createDirectory();
        const auto script = folder.getChildFile ("xdg-open");
        const auto text = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record.getFullPathName() + ".part\"\n"
                        + "mv \"" + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n";
        script.replaceWithText (text, false, false, "\n");
        script.setExecutePermission (true);

        savedPath = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
        setenv ("PATH", (folder.getFullPathName() + ":" + juce::String (savedPath)).toRawUTF8(), 1);
    }

    ~FakeOpener()
    {
        setenv ("PATH", savedPath.c_str(), 1);
        folder.deleteRecursively();
    }

    /** The recorded arguments, once the fake has run (at most 5 s). */
    juce::StringArray recordedArguments() const
    {
        for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        lines.removeEmptyStrings (false);
        return lines;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("fake-opener", "");
    juce::File record = folder.getChildFile ("arguments");
    std::string savedPath;
};
}

TEST (DesktopOpener, HandsTheTargetToXdgOpenAsOneArgumentWithoutAShell)
{
    FakeOpener opener;
    const juce::String hostile = "/tmp/My Presets/$(touch pwned); echo 'x' `id`";

    juce::String whyNot;
    ASSERT_TRUE (platform::openWithDesktop (hostile, &whyNot)) << whyNot;

    EXPECT_EQ (opener.recordedArguments(), juce::StringArray (hostile));
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
}

TEST (DesktopOpener, RefusesTargetsTheOpenerWouldReadAsOptions)
{
    FakeOpener opener;

    for (const auto* target : { "", "-h", "--manual" })
    {
        juce::String whyNot;
        EXPECT_FALSE (platform::openWithDesktop (target, &whyNot)) << target;
        EXPECT_TRUE (whyNot.isNotEmpty());
    }

    EXPECT_FALSE (opener.record.exists());
}

TEST (DesktopOpener, AProgramThatCannotBeStartedIsReportedAndNothingIsLeftRunning)
{
    juce::String whyNot;
    EXPECT_FALSE (platform::startDetached ({ "velmora-no-such-program-here", "x" }, &whyNot));
    EXPECT_TRUE (whyNot.contains ("velmora-no-such-program-here")) << whyNot;

    EXPECT_FALSE (platform::startDetached ({}, &whyNot));
}

TEST (DesktopOpener, TheStartedProgramIsNotOurChildSoItLeavesNoZombie)
{
    const auto marker = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("detached", ".txt");
    ASSERT_TRUE (platform::startDetached ({ "touch", marker.getFullPathName() }));

    for (int i = 0; i < 500 && ! marker.existsAsFile(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    EXPECT_TRUE (marker.existsAsFile());
    marker.deleteFile();

    // Both children were reaped or adopted: we have none left to wait for.
    EXPECT_EQ (waitpid (-1, nullptr, WNOHANG), -1);
    EXPECT_EQ (errno, ECHILD);
}
