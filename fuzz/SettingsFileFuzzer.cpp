// The settings file reader: arbitrary bytes as the settings file, read, the
// values used as the program uses them, then written back.

#include "FuzzEnvironment.h"

#include "platform/UntrustedBase64.h"
#include "platform/UntrustedXml.h"
#include "standalone_plugin/SettingsFile.h"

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

    // As the host object and the window read them.
    platform::untrustedxml::parse (settings.getValue ("audioSetup"));
    juce::MemoryBlock state;
    platform::untrustedbase64::decode (settings.getValue ("filterState"), state);
    settings.getIntValue ("windowX", -100);
    settings.getBoolValue ("shouldMuteInput", true);

    settings.setValue ("windowY", 12);
    settings.writeIfNeeded();
    return 0;
}
