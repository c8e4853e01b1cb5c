#include <gtest/gtest.h>

#include "standalone_plugin/StandaloneSettings.h"

#include <cstdlib>

TEST (StandaloneSettings, LivesInTheConfigFolderWithOneFilePerVersion)
{
    const juce::File configHome (std::getenv ("XDG_CONFIG_HOME"));
    standalone::StandaloneSettings current ("Velmora", "1.0.1+128");
    standalone::StandaloneSettings other ("Velmora", "1.0.2+130");

    EXPECT_EQ (current.getFile(), configHome.getChildFile ("Velmora/Velmora.1.0.1+128.settings"));
    EXPECT_NE (other.getFile(), current.getFile());

    const auto& options = current.getOptions();
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
}

TEST (StandaloneSettings, WritesTheFrameworkXmlDocumentAndReadsItBackCaseSensitively)
{
    standalone::StandaloneSettings settings ("Velmora", "test-roundtrip");
    settings.getUserSettings()->setValue ("windowX", 120);
    settings.saveIfNeeded();

    const auto xml = juce::parseXML (settings.getFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");

    standalone::StandaloneSettings reopened ("Velmora", "test-roundtrip");
    EXPECT_EQ (reopened.getUserSettings()->getIntValue ("windowX", -100), 120);
    EXPECT_EQ (reopened.getUserSettings()->getIntValue ("WindowX", -100), -100);
    settings.getFile().deleteFile();
}

TEST (StandaloneSettings, ReadsAnUnreadableFileAsEmpty)
{
    standalone::StandaloneSettings settings ("Velmora", "test-unreadable");
    ASSERT_TRUE (settings.getFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.getFile().replaceWithText ("<PROPERTIES><VALUE name=\"windowX\" val="));

    EXPECT_EQ (settings.getUserSettings()->getIntValue ("windowX", -100), -100);
    settings.getFile().deleteFile();
}
