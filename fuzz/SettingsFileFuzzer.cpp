// The settings file reader: arbitrary bytes as the settings file, read, the
// values used as the program uses them, then written back. The device set-up
// is also written as one line the way the host object saves it, and that line
// is held against the framework's own for every tree the framework can write.

#include "FuzzEnvironment.h"

#include "platform/OneLineXml.h"
#include "platform/UntrustedBase64.h"
#include "platform/UntrustedXml.h"
#include "standalone_plugin/SettingsFile.h"

#include <cstdlib>

namespace
{
/** Whether the framework's one-line writer survives `e`: no element of it
    comes right after a text node. */
bool frameworkCanWrite (const juce::XmlElement& e)
{
    bool afterText = false;

    for (const auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (! child->isTextElement() && (afterText || ! frameworkCanWrite (*child)))
            return false;

        afterText = child->isTextElement();
    }

    return true;
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzing::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = fuzzing::scratchFolder().getChildFile ("Velmora/Velmora.fuzz.settings");

    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        return 0;

    standalone::SettingsFile settings (file, 0);

    // As the host object and the window read them, and as the host object
    // writes the device set-up back.
    if (const auto setup = platform::untrustedxml::parse (settings.getValue ("audioSetup")))
    {
        const auto line = platform::onelinexml::write (*setup);

        if (frameworkCanWrite (*setup) && line != setup->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()))
            std::abort();

        settings.setValue ("audioSetup", line);
    }

    juce::MemoryBlock state;
    platform::untrustedbase64::decode (settings.getValue ("filterState"), state);
    settings.getIntValue ("windowX", -100);
    settings.getBoolValue ("shouldMuteInput", true);

    settings.setValue ("windowY", 12);
    settings.writeIfNeeded();
    return 0;
}
