#include "standalone_plugin/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/OneLineXml.h"
#include "platform/UntrustedXml.h"

namespace standalone
{
namespace
{
const juce::String fileTag { "PROPERTIES" }, valueTag { "VALUE" }, nameAttribute { "name" }, valueAttribute { "val" };

/** The options the framework's side is built with: no file of its own to
    read or write, and no save timer of its own. */
juce::PropertiesFile::Options frameworkOptions()
{
    juce::PropertiesFile::Options options;
    options.doNotSave = true;
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}
}

SettingsFile::SettingsFile (const juce::File& location, int millisecondsBeforeSaving)
    : juce::PropertiesFile (juce::File(), frameworkOptions()),
      settingsFile (location),
      saveDelayMs (millisecondsBeforeSaving)
{
    read();
}

SettingsFile::~SettingsFile()
{
    saveTimer.stopTimer();

    if (const auto result = writeIfNeeded(); result.failed())
        juce::Logger::writeToLog (result.getErrorMessage());
}

void SettingsFile::read()
{
    // The same reading as the framework's: a value whose element has a child
    // element is that child as one line of XML, else its "val" attribute. The
    // line is written by the program's own writer, which takes any tree a
    // damaged file can hold.
    const auto document = platform::untrustedxml::parse (settingsFile);

    if (document == nullptr || ! document->hasTagName (fileTag))
        return;

    for (auto* e : document->getChildWithTagNameIterator (valueTag))
    {
        const auto name = e->getStringAttribute (nameAttribute);

        if (name.isNotEmpty())
            getAllProperties().set (name, e->getFirstChildElement() != nullptr
                                              ? platform::onelinexml::write (*e->getFirstChildElement())
                                              : e->getStringAttribute (valueAttribute));
    }
}

juce::String SettingsFile::createDocument()
{
    juce::XmlElement document (fileTag);
    const auto& values = getAllProperties();

    for (int i = 0; i < values.size(); ++i)
    {
        auto* e = document.createNewChildElement (valueTag);
        e->setAttribute (nameAttribute, values.getAllKeys()[i]);

        // A value that is an XML document is stored as such, as the framework does.
        if (auto child = platform::untrustedxml::parse (values.getAllValues()[i]))
            e->addChildElement (child.release());
        else
            e->setAttribute (valueAttribute, values.getAllValues()[i]);
    }

    return document.toString();
}

juce::Result SettingsFile::writeIfNeeded()
{
    const juce::ScopedLock scope (getLock());

    if (! needsToBeSaved())
        return juce::Result::ok();

    if (const auto folder = settingsFile.getParentDirectory().createDirectory(); folder.failed())
        return juce::Result::fail ("Could not save \"" + settingsFile.getFullPathName() + "\": " + folder.getErrorMessage());

    const auto result = platform::atomicfile::replaceWithText (settingsFile, createDocument());

    if (result.wasOk())
        setNeedsToBeSaved (false);

    return result;
}

void SettingsFile::propertyChanged()
{
    juce::PropertiesFile::propertyChanged();

    if (saveDelayMs > 0)
        saveTimer.startTimer (saveDelayMs);
}

void SettingsFile::SaveTimer::timerCallback()
{
    stopTimer();

    if (const auto result = owner.writeIfNeeded(); result.failed())
        juce::Logger::writeToLog (result.getErrorMessage());
}
}
