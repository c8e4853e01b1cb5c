// A settings file holding one damaged value (and nothing else) must not stop
// a start: the synth starts as on a first run, with the default devices and
// the default preset, and plays; when the damage was in the saved sound it
// says so in one line; and the file stays as it was until the program next
// saves, which writes a sound that reads back.

#include "HolderTestFixture.h"

#include "platform/UntrustedBase64.h"
#include "preset_handling/store/KRPresetHandler.h"
#include "standalone_plugin/SettingsKeys.h"
#include "support/PumpUntil.h"
#include "support/StagedResources.h"

namespace keys = standalone::settingskeys;
using testsupport::HolderTest;

namespace
{
const juce::String defaultPreset { "HN - Quillon" };

/** The text of a settings file with one value, as the framework writes it:
    in the attribute "val", or, for a value that is an XML document, as the
    element's child. */
juce::String settingsWith (const juce::String& key, const juce::String& value, bool asElement = false)
{
    juce::XmlElement document ("PROPERTIES");
    auto* e = document.createNewChildElement ("VALUE");
    e->setAttribute ("name", key);

    if (asElement)
        e->addChildElement (juce::parseXML (value).release());
    else
        e->setAttribute ("val", value);

    return document.toString();
}

/** The stored form of a plug-in state whose framed text is `xml`. */
juce::String storedState (const juce::String& xml)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356); // "VC2!"
    out.writeInt ((int) xml.getNumBytesAsUTF8() + 1);
    out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock().toBase64Encoding();
}

/** The preset named in a stored plug-in state, or why there is none. */
juce::String presetNamedIn (const juce::String& stored)
{
    juce::MemoryBlock frame;

    if (platform::untrustedbase64::decode (stored, frame).failed() || frame.getSize() < 9)
        return "<undecodable>";

    const auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (frame.getData()) + 8));
    const auto* info = xml != nullptr ? xml->getChildByName ("enginewrapperstate") : nullptr;
    info = info != nullptr ? info->getChildByName ("PresetInfo") : nullptr;
    return info != nullptr ? info->getStringAttribute ("presetName") : juce::String ("<no preset>");
}

struct DamagedValue
{
    const char* name;
    const char* key;
    juce::String value;
    bool said; // whether the start says it could not restore the saved sound
    bool asElement = false;
};

std::vector<DamagedValue> damagedValues()
{
    return {
        // The framework's decoder asks for about 2^64 bytes for this one.
        { "a negative byte count", keys::filterState, "-18238.VMjLgTyQ", true },
        { "a byte count its text cannot hold", keys::filterState, "4000000000.VMjLgTyQ", true },
        { "a state without a byte count", keys::filterState, "VMjLgTyQ", true },
        { "a state that is no framed document", keys::filterState, juce::MemoryBlock ("some bytes", 10).toBase64Encoding(), false },
        { "a state whose document is cut short", keys::filterState, storedState ("<someXmlTag><enginewrapperstate"), false },
        { "a device set-up that is not XML", keys::audioSetup, "not < xml", false },
        { "a device set-up with impossible numbers", keys::audioSetup,
          "<DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Fake Device\" audioDeviceRate=\"-48000\" audioDeviceBufferSize=\"-5\"/>", false },
        { "a muting that is no number", keys::shouldMuteInput, "loud", false },
        // Text followed by an element with children: read, the value is that
        // element as one line of XML.
        { "a device set-up mixing text and elements", keys::audioSetup,
          "<DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Fake Device\">text<A><B/></A></DEVICESETUP>", false, true },
        // The device manager keeps a set-up it could not open as it was read,
        // and hands it back to be saved at the quit.
        { "a set-up of a gone device mixing text and elements", keys::audioSetup,
          "<DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Gone Device\">text<A><B/></A></DEVICESETUP>", false },
    };
}
} // namespace

class DamagedSettings : public HolderTest
{
protected:
    KRPresetHandler& store() { return *dynamic_cast<KRPresetHandler*> (holder->getProcessor()); }

    /** The loudest sample of about `seconds` of device blocks. */
    float play (double seconds)
    {
        auto loudest = 0.0f;

        for (int i = 0; i < (int) (seconds * 44100.0 / 512.0) + 1; ++i)
            loudest = juce::jmax (loudest, deliverAndMeasure (512));

        return loudest;
    }

    testsupport::StagedResources resources { juce::File (VELMORA_TEST_RESOURCES_DIR) };
};

TEST_F (DamagedSettings, StartAsAFirstRunWithTheDefaultPresetPlayingAndKeepTheFileUntilTheNextSave)
{
    if (! resources.available)
        GTEST_SKIP() << "the build staged no factory presets";

    for (const auto& c : damagedValues())
    {
        SCOPED_TRACE (c.name);
        const auto file = settingsStore.getFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        const auto written = settingsWith (c.key, c.value, c.asElement);
        ASSERT_TRUE (file.replaceWithText (written));

        // Opened as the program opens it, and saved as the program saves it.
        standalone::StandaloneSettings programSettings ("Velmora", "1.0.1+128");
        startHolderWithSynth (programSettings.getUserSettings());

        EXPECT_EQ (holder->getRestoreProblem().isNotEmpty(), c.said) << holder->getRestoreProblem();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! store().pendingDefaultPresetActive; }));
        EXPECT_EQ (store().getPresetName(), defaultPreset);
        EXPECT_EQ (currentDeviceName(), "Fake Device");

        holder->getPlayer().handleIncomingMidiMessage (nullptr, stamped (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)));
        EXPECT_GT (play (0.3), 0.01f) << "the default preset does not sound";

        EXPECT_FALSE (programSettings.getUserSettings()->needsToBeSaved()) << "nothing waits to be written";
        EXPECT_EQ (file.loadFileAsString(), written);

        // The next save, as a quit request makes it: the sound that plays.
        holder->savePluginState();
        ASSERT_TRUE (programSettings.saveIfNeeded().wasOk());
        standalone::StandaloneSettings reread ("Velmora", "1.0.1+128");
        EXPECT_EQ (presetNamedIn (reread.getUserSettings()->getValue (keys::filterState)), defaultPreset);

        stopHolder();
    }
}
