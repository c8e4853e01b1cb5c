// The settings keep the device set-up the player chose. The device manager's
// own record of it is rewritten whenever a MIDI input opens, from whatever
// audio device is open then, and it forgets MIDI inputs that are away; from
// one look to the next, only the player's choices are taken from it.

#include <gtest/gtest.h>

#include "standalone_plugin/ChosenDeviceSetup.h"

using standalone::ChosenDeviceSetup;

namespace
{
std::unique_ptr<juce::XmlElement> setupOf (const char* text)
{
    return text != nullptr ? juce::parseXML (juce::String (text)) : nullptr;
}

juce::String outputOf (const juce::XmlElement* setup)
{
    return setup != nullptr && setup->hasAttribute ("deviceType") ? setup->getStringAttribute ("audioOutputDeviceName") : "(none chosen)";
}

/** What the devices show at one look; the XML and the device lists live as
    long as the view. */
struct View
{
    std::unique_ptr<juce::XmlElement> reported;
    const char* playing = ""; ///< "type/device", or empty
    int starts = 0;
    juce::Array<juce::MidiDeviceInfo> offered;
    juce::StringArray open;

    ChosenDeviceSetup::Look look() const
    {
        ChosenDeviceSetup::Look now;
        now.reported = reported.get();
        now.playingType = juce::String (playing).upToFirstOccurrenceOf ("/", false, false);
        now.playingDevice = juce::String (playing).fromFirstOccurrenceOf ("/", false, false);
        now.deviceStarts = starts;
        now.offeredInputs = offered;
        now.openInputs = open;
        return now;
    }
};

constexpr auto jackSystem = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"/>)";
constexpr auto jackNone = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="" audioInputDeviceName=""/>)";
constexpr auto alsaCard = R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="card"/>)";

struct AudioCase
{
    const char* name;
    const char* chosen;
    const char* reportedBefore;
    const char* playingBefore;
    const char* reportedNow;
    const char* playingNow;
    bool startedSince;
    const char* kept;
};

std::vector<AudioCase> audioCases()
{
    return {
        { "a MIDI input opened while the chosen device is away", jackSystem, jackSystem, "", jackNone, "", false, "system" },
        { "a MIDI input opened while a fall-back device plays", jackSystem, jackSystem, "ALSA/card", alsaCard, "ALSA/card", false, "system" },
        { "the chosen device back, the record rewritten while it was away", jackSystem, jackNone, "", jackNone, "JACK/system", true, "system" },
        { "another device chosen while the chosen one plays", jackSystem, jackSystem, "JACK/system", alsaCard, "ALSA/card", true, "card" },
        { "another device chosen while the chosen one is away", jackSystem, jackSystem, "", alsaCard, "ALSA/card", true, "card" },
        { "no device chosen while the chosen one plays", jackSystem, jackSystem, "JACK/system", jackNone, "", false, "" },
        { "a device chosen, none before", nullptr, nullptr, "ALSA/card", jackSystem, "JACK/system", true, "system" },
        { "a MIDI input opened while nothing is chosen and nothing plays", nullptr, nullptr, "", jackNone, "", false, "(none chosen)" },
        { "no device chosen while the default device plays, none before", nullptr, nullptr, "ALSA/card", jackNone, "", false, "" },
    };
}

juce::MidiDeviceInfo input (const char* name, const char* identifier) { return { name, identifier }; }

juce::String inputsOf (const juce::XmlElement* setup)
{
    juce::StringArray inputs;

    if (setup != nullptr)
        for (const auto* element : setup->getChildWithTagNameIterator ("MIDIINPUT"))
            inputs.add (element->getStringAttribute ("name") + " " + element->getStringAttribute ("identifier"));

    return inputs.joinIntoString (", ");
}

struct MidiCase
{
    const char* name;
    const char* chosen;
    juce::Array<juce::MidiDeviceInfo> offeredBefore;
    juce::StringArray openBefore;
    const char* reportedNow;
    juce::Array<juce::MidiDeviceInfo> offeredNow;
    juce::StringArray openNow;
    const char* kept;
};

std::vector<MidiCase> midiCases()
{
    constexpr auto keys = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"><MIDIINPUT name="Keys" identifier="20-0"/></DEVICESETUP>)";
    constexpr auto keysByName = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"><MIDIINPUT name="Keys" identifier=""/></DEVICESETUP>)";
    constexpr auto keysOpened = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"><MIDIINPUT name="Keys" identifier="20-0"/><MIDIINPUT name="Keys" identifier=""/></DEVICESETUP>)";
    constexpr auto keysElsewhere = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"><MIDIINPUT name="Keys" identifier="24-0"/></DEVICESETUP>)";
    constexpr auto keysAndPads = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"><MIDIINPUT name="Keys" identifier="20-0"/>)"
                                 R"(<MIDIINPUT name="Pads" identifier="30-0"/></DEVICESETUP>)";
    const juce::Array<juce::MidiDeviceInfo> none;

    return {
        { "an input away at the start", keys, none, {}, jackSystem, none, {}, "Keys 20-0" },
        { "an input whose device went while it was open", keys, { input ("Keys", "20-0") }, { "20-0" }, jackSystem, none, {}, "Keys 20-0" },
        { "an input back, not open yet", keys, none, {}, jackSystem, { input ("Keys", "20-0") }, {}, "Keys 20-0" },
        { "an input back under another identifier, opened", keys, none, {}, keysElsewhere, { input ("Keys", "24-0") }, { "24-0" }, "Keys 24-0" },
        { "an input named without identifier, opened", keysByName, none, {}, keysOpened, { input ("Keys", "20-0") }, { "20-0" }, "Keys 20-0" },
        { "an input switched off by the player", keys, { input ("Keys", "20-0") }, { "20-0" }, jackSystem, { input ("Keys", "20-0") }, {}, "" },
        { "an input switched on by the player", keys, { input ("Keys", "20-0"), input ("Pads", "30-0") }, { "20-0" }, keysAndPads, { input ("Keys", "20-0"), input ("Pads", "30-0") }, { "20-0", "30-0" }, "Keys 20-0, Pads 30-0" },
    };
}
}

TEST (ChosenDeviceSetup, KeepsTheChosenAudioDeviceUntilThePlayerChoosesAnother)
{
    for (const auto& c : audioCases())
    {
        SCOPED_TRACE (c.name);
        ChosenDeviceSetup chosen;
        const auto saved = setupOf (c.chosen);

        View before { setupOf (c.reportedBefore), c.playingBefore, 1 };
        chosen.begin (saved.get(), before.look());

        // A second look that sees nothing new changes nothing.
        View now { setupOf (c.reportedNow), c.playingNow, c.startedSince ? 2 : 1 };
        chosen.update (now.look());
        EXPECT_EQ (outputOf (chosen.get()), c.kept);
        chosen.update (now.look());
        EXPECT_EQ (outputOf (chosen.get()), c.kept) << "at the second look";
    }
}

TEST (ChosenDeviceSetup, KeepsAChosenMidiInputWhileItIsAwayAndDropsItWhenThePlayerSwitchesItOff)
{
    for (const auto& c : midiCases())
    {
        SCOPED_TRACE (c.name);
        ChosenDeviceSetup chosen;
        const auto saved = setupOf (c.chosen);

        View before { setupOf (c.chosen), "JACK/system", 1, c.offeredBefore, c.openBefore };
        chosen.begin (saved.get(), before.look());

        View now { setupOf (c.reportedNow), "JACK/system", 1, c.offeredNow, c.openNow };
        chosen.update (now.look());

        EXPECT_EQ (inputsOf (chosen.get()), c.kept);
        EXPECT_EQ (outputOf (chosen.get()), "system") << "the audio device";
    }
}

// What the manager opens at a start from the document is what the device
// watch opens when the device is back.
TEST (ChosenDeviceSetup, ReadsTheAudioDeviceAsTheDeviceManagerDoes)
{
    const auto setup = setupOf (R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="card" audioInputDeviceName="mic")"
                                R"( audioDeviceRate="48000.0" audioDeviceBufferSize="256" audioDeviceOutChans="11"/>)");
    const auto device = ChosenDeviceSetup::audioDeviceOf (*setup);
    ASSERT_TRUE (device.has_value());
    EXPECT_EQ (device->first, "ALSA");
    EXPECT_EQ (device->second.outputDeviceName, "card");
    EXPECT_EQ (device->second.inputDeviceName, "mic");
    EXPECT_EQ (device->second.sampleRate, 48000.0);
    EXPECT_EQ (device->second.bufferSize, 256);
    EXPECT_FALSE (device->second.useDefaultOutputChannels);
    EXPECT_TRUE (device->second.useDefaultInputChannels);

    const auto both = ChosenDeviceSetup::audioDeviceOf (*setupOf (R"(<DEVICESETUP deviceType="X" audioDeviceName="duplex"/>)"));
    ASSERT_TRUE (both.has_value());
    EXPECT_EQ (both->second.outputDeviceName, "duplex");
    EXPECT_EQ (both->second.inputDeviceName, "duplex");

    EXPECT_FALSE (ChosenDeviceSetup::audioDeviceOf (*setupOf (jackNone)).has_value()) << "no device named";
}
