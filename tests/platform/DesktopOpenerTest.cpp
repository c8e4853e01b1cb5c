#include "platform/DesktopOpener.h"
#include "support/PumpUntil.h"
#include "support/StandInOpener.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

TEST (DesktopOpener, HandsTheTargetToXdgOpenAsOneArgumentWithoutAShell)
{
    testsupport::StandInOpener opener;
    const juce::String hostile = "/tmp/My Presets/$(touch pwned); echo 'x' `id`";

    juce::String whyNot;
    ASSERT_TRUE (platform::openWithDesktop (hostile, &whyNot)) << whyNot;

    EXPECT_EQ (opener.recordedArguments(), juce::StringArray (hostile));
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
}

TEST (DesktopOpener, RefusesTargetsTheOpenerWouldReadAsOptions)
{
    testsupport::StandInOpener opener;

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

// What the player is told when the desktop cannot open a target: at once
// when the opener is not installed, once it has given up when it found no
// program for it (or failed), and nothing when it opened it. Each row waits
// until the opener has run, and a while longer for a word that must not come.
TEST (DesktopOpening, TellsWhyTheDesktopCouldNotOpenATargetAndNothingWhenItDid)
{
    const struct
    {
        const char* opener;
        int status;
        bool missing;
        const char* told; // empty: nothing
    } cases[] = {
        { "not installed", 0, true, "the desktop's opener \"xdg-open\" is not installed" },
        { "no program for the target", 3, false, "the desktop found no program to open it" },
        { "the target not found", 2, false, "the desktop could not find it" },
        { "failed", 4, false, "the desktop's opener (xdg-open) failed to open it" },
        { "opened it", 0, false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.opener);
        testsupport::StandInOpener opener (c.status, c.missing);
        juce::StringArray told;
        {
            platform::DesktopOpening opening;
            opening.open ("/tmp/a folder", [&told] (const juce::String& whyNot) { told.add (whyNot); });

            if (! c.missing)
            {
                EXPECT_EQ (opener.recordedArguments(), juce::StringArray ("/tmp/a folder"));
            }

            testsupport::pumpUntil ([&told] { return ! told.isEmpty(); }, juce::String (c.told).isEmpty() ? 1000 : 5000);
        }
        EXPECT_EQ (told, juce::String (c.told).isEmpty() ? juce::StringArray() : juce::StringArray (c.told));
    }
}

// A program whose end is asked for: its status comes through the pipe once
// it ends, and neither it nor the process that waited for it is left to us.
TEST (DesktopOpener, ReportsTheEndOfAProgramWhenAskedAndLeavesNoZombie)
{
    int endReport = -1;
    ASSERT_TRUE (platform::startDetached ({ "sh", "-c", "exit 5" }, nullptr, &endReport));
    ASSERT_GE (endReport, 0);

    int status = -1;
    ssize_t got = -1;
    for (int i = 0; i < 500 && got != (ssize_t) sizeof (status); ++i)
    {
        got = ::read (endReport, &status, sizeof (status));
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    ::close (endReport);

    ASSERT_EQ (got, (ssize_t) sizeof (status));
    EXPECT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 5);
    EXPECT_EQ (waitpid (-1, nullptr, WNOHANG), -1);
    EXPECT_EQ (errno, ECHILD);
}
