/*
 * Tests the per-version settings file: where it lives, the options it is opened with, and how it
 * reads and writes values. The file must match what juce::PropertiesFile writes, and damaged or
 * parser-hanging content must read as empty or as plain text. A failed save on a full disk must
 * keep the old file and leave the changes pending. Leftover temporary files must go at start. The
 * SettingsFiles fixture creates the settings folder before each test and deletes it recursively
 * afterwards, so sibling files written by a test vanish with it.
 */
#include <gtest/gtest.h>

#include "standalone_plugin/StandaloneSettings.h"
#include "support/ScopedFileSizeLimit.h"

#include <cstdlib>

TEST (StandaloneSettings, LivesInTheConfigFolderWithOneFilePerVersion)
{
    // The expected path is the app-name folder under XDG_CONFIG_HOME, holding
    // "<app>.<version>.settings".
    const juce::File configHome (std::getenv ("XDG_CONFIG_HOME"));
    standalone::StandaloneSettings current ("Velmora", "1.0.1+128");
    standalone::StandaloneSettings other ("Velmora", "1.0.2+130");

    EXPECT_EQ (current.getFile(), configHome.getChildFile ("Velmora/Velmora.1.0.1+128.settings"));
    // A different version string gives a different file, so versions never share settings.
    EXPECT_NE (other.getFile(), current.getFile());

    const auto& options = current.getOptions();
    // Saving waits 3000 ms after a change unless saveIfNeeded is called; the panel test waits up
    // to 6000 ms for this timer.
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
}

TEST (StandaloneSettings, WritesTheFrameworkXmlDocumentAndReadsItBackCaseSensitively)
{
    standalone::StandaloneSettings settings ("Velmora", "test-roundtrip");
    settings.getUserSettings()->setValue ("windowX", 120);
    // Writes at once instead of waiting for the save timer, so the file can be parsed on the next
    // line.
    settings.saveIfNeeded();

    const auto xml = juce::parseXML (settings.getFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");

    standalone::StandaloneSettings reopened ("Velmora", "test-roundtrip");
    EXPECT_EQ (reopened.getUserSettings()->getIntValue ("windowX", -100), 120);
    // Keys are case-sensitive: "WindowX" is not found, so the default -100 comes back.
    EXPECT_EQ (reopened.getUserSettings()->getIntValue ("WindowX", -100), -100);
    settings.getFile().deleteFile();
}

TEST (StandaloneSettings, ReadsAnUnreadableFileAsEmpty)
{
    standalone::StandaloneSettings settings ("Velmora", "test-unreadable");
    ASSERT_TRUE (settings.getFile().getParentDirectory().createDirectory());
    // The XML is cut off inside an attribute, so no value can be read and the default is returned.
    ASSERT_TRUE (settings.getFile().replaceWithText ("<PROPERTIES><VALUE name=\"windowX\" val="));

    EXPECT_EQ (settings.getUserSettings()->getIntValue ("windowX", -100), -100);
    settings.getFile().deleteFile();
}

namespace
{
struct SettingsFiles : ::testing::Test
{
    standalone::StandaloneSettings settings { "Velmora", "test-damaged" };
    // Declared after settings because members initialise in declaration order; the path comes from
    // the already-built settings.
    juce::File file = settings.getFile();

    void SetUp() override { ASSERT_TRUE (file.getParentDirectory().createDirectory()); }
    void TearDown() override { file.getParentDirectory().deleteRecursively(); }
};
}

TEST_F (SettingsFiles, AreWrittenByteForByteAsTheFrameworkWritesThem)
{
    // Written with the same options into the same folder, so the two files can be compared as
    // text.
    const auto reference = file.getSiblingFile ("reference.settings");
    {
        juce::PropertiesFile framework (reference, settings.getOptions());
        framework.setValue ("audioSetup", "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Out &amp; more\"/>");
        framework.setValue ("filterState", "12.abcd");
        framework.setValue ("windowX", -100);
        ASSERT_TRUE (framework.saveIfNeeded());
    }

    auto* values = settings.getUserSettings();
    values->setValue ("audioSetup", "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Out &amp; more\"/>");
    values->setValue ("filterState", "12.abcd");
    values->setValue ("windowX", -100);
    ASSERT_TRUE (settings.saveIfNeeded().wasOk());

    EXPECT_EQ (file.loadFileAsString(), reference.loadFileAsString());
}

TEST_F (SettingsFiles, ADamagedFileThatWouldHangTheParserReadsAsEmpty)
{
    // A processing instruction inside an element followed by text: the
    // framework's parser loops for ever on it, at start and again at save.
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><?x?>a<VALUE name=\"windowX\" val=\"12\"/></PROPERTIES>"));
    // Nothing is read from the damaged file; the save below must still replace it so that a fresh
    // reader sees 5.
    EXPECT_EQ (settings.getUserSettings()->getIntValue ("windowX", -100), -100);

    settings.getUserSettings()->setValue ("windowX", 5);
    EXPECT_TRUE (settings.saveIfNeeded().wasOk());
    EXPECT_EQ (standalone::StandaloneSettings ("Velmora", "test-damaged").getUserSettings()->getIntValue ("windowX"), 5);
}

TEST_F (SettingsFiles, AValueThatWouldHangTheParserIsKeptAsText)
{
    const juce::String hostile = "<DEVICESETUP><?x?>a</DEVICESETUP>";
    // The value sits escaped in the val attribute; reading must give back the unescaped text
    // without parsing it as XML.
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"audioSetup\" val=\"&lt;DEVICESETUP&gt;&lt;?x?&gt;a&lt;/DEVICESETUP&gt;\"/></PROPERTIES>"));

    auto* values = settings.getUserSettings();
    EXPECT_EQ (values->getValue ("audioSetup"), hostile);

    values->setValue ("windowX", 1);
    ASSERT_TRUE (settings.saveIfNeeded().wasOk());
    EXPECT_EQ (standalone::StandaloneSettings ("Velmora", "test-damaged").getUserSettings()->getValue ("audioSetup"), hostile);
}

TEST_F (SettingsFiles, ANearlyFullDiskKeepsTheOldFileAndTheChangesStayPending)
{
    settings.getUserSettings()->setValue ("audioSetup", "<DEVICESETUP deviceType=\"ALSA\"/>");
    ASSERT_TRUE (settings.saveIfNeeded().wasOk());
    const auto saved = file.loadFileAsString();

    settings.getUserSettings()->setValue ("filterState", juce::String::repeatedString ("x", 5000));
    {
        // A 1024-byte file limit is smaller than the 5000-character value, so this save fails with
        // a disk-full message.
        testsupport::ScopedFileSizeLimit nearlyFull (1024);
        const auto result = settings.saveIfNeeded();
        EXPECT_TRUE (result.getErrorMessage().contains ("the disk is full")) << result.getErrorMessage();
    }

    EXPECT_EQ (file.loadFileAsString(), saved);
    // A single file in the folder means the failed save left no partial or temporary file.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    // The limit is lifted at the end of the scope above; the change was still pending, so this
    // save writes it.
    ASSERT_TRUE (settings.saveIfNeeded().wasOk());
    EXPECT_EQ (standalone::StandaloneSettings ("Velmora", "test-damaged").getUserSettings()->getValue ("filterState").length(), 5000);
}

TEST_F (SettingsFiles, TemporaryFilesOfAnInterruptedSaveAreRemovedAtStart)
{
    const auto leftover = file.getSiblingFile ("." + file.getFileName() + ".tmp-0badf00d");
    const auto unrelated = file.getSiblingFile ("notes.txt");
    ASSERT_TRUE (leftover.replaceWithText ("<PROPERTIES><VALUE name=\"win"));
    ASSERT_TRUE (unrelated.replaceWithText ("mine"));

    // The first access to the values triggers the cleanup; only files named like the settings
    // file's temporaries are removed.
    settings.getUserSettings();

    EXPECT_FALSE (leftover.exists());
    EXPECT_TRUE (unrelated.existsAsFile());
}
