// The settings keep the device set-up the player chose: what was picked,
// and the chosen MIDI inputs also while they are away.

#include <gtest/gtest.h>

#include "standalone_plugin/ChosenDeviceSetup.h"

#include <functional>

using standalone::ChosenDeviceSetup;

namespace
{
// A null text stands for "nothing saved" in the cases and yields no element.
std::unique_ptr<juce::XmlElement> setupOf (const char* text)
{
    return text != nullptr ? juce::parseXML (juce::String (text)) : nullptr;
}

juce::String outputOf (const juce::XmlElement* setup)
{
    // A set-up without a deviceType attribute names no audio device, so it reads as "(none
    // chosen)". That happens when only a MIDI input was switched on.
    return setup != nullptr && setup->hasAttribute ("deviceType") ? setup->getStringAttribute ("audioOutputDeviceName") : "(none chosen)";
}

constexpr auto jackSystem = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"/>)";
// Empty output and input names are how a pick of no device is recorded.
constexpr auto jackNone = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="" audioInputDeviceName=""/>)";
constexpr auto alsaCard = R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="card"/>)";
constexpr auto keys = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"><MIDIINPUT name="Keys" identifier="20-0"/></DEVICESETUP>)";

juce::MidiDeviceInfo input (const char* name, const char* identifier) { return { name, identifier }; }

// Lists each MIDIINPUT child as "name identifier" in document order, for example "Keys 20-0, Pads
// 30-0". It gives an empty string for a null set-up or one with no inputs.
juce::String inputsOf (const juce::XmlElement* setup)
{
    juce::StringArray inputs;

    if (setup != nullptr)
        for (const auto* element : setup->getChildWithTagNameIterator ("MIDIINPUT"))
            inputs.add (element->getStringAttribute ("name") + " " + element->getStringAttribute ("identifier"));

    return inputs.joinIntoString (", ");
}

/** One pick or look, and the chosen set-up after it: its output device
    and its MIDI inputs. */
struct Case
{
    const char* name;
    // Handed to begin; null means nothing was saved.
    const char* saved;
    std::function<void (ChosenDeviceSetup&)> then;
    // Expected outputOf of the kept set-up, or "(nothing)" when get() returns null.
    const char* keptOutput;
    const char* keptInputs;
};

std::vector<Case> cases()
{
    // The text is parsed and dereferenced, so it must be non-null, readable XML.
    const auto pickAudio = [] (const char* text) { return [text] (ChosenDeviceSetup& c) { c.pickAudio (*setupOf (text)); }; };
    const auto offered = [] (juce::Array<juce::MidiDeviceInfo> inputs) {
        // The list is captured by value, so the step stays valid after cases() returns.
        return [inputs] (ChosenDeviceSetup& c) { c.followOfferedInputs (inputs); };
    };
    // An input recorded by name alone; when a device of that name is offered, the case expects its
    // identifier to be taken over.
    constexpr auto keysByName = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"><MIDIINPUT name="Keys" identifier=""/></DEVICESETUP>)";
    // Offering nothing means every chosen input is away, yet it stays chosen.
    const juce::Array<juce::MidiDeviceInfo> none;

    // clang-format off
    return {
        { "another device picked; the chosen inputs stay", keys, pickAudio (alsaCard), "card", "Keys 20-0" },
        { "none picked", keys, pickAudio (jackNone), "", "Keys 20-0" },
        { "a device picked, none before", nullptr, pickAudio (jackSystem), "system", "" },
        { "an input switched on, nothing chosen before: no audio device chosen", nullptr,
          [] (auto& c) { c.pickInput (input ("Keys", "20-0"), true); }, "(none chosen)", "Keys 20-0" },
        { "an input switched on and off, nothing chosen before: nothing chosen", nullptr,
          [] (auto& c) { c.pickInput (input ("Keys", "20-0"), true); c.pickInput (input ("Keys", "20-0"), false); }, "(nothing)", "" },
        { "an input switched on", keys, [] (auto& c) { c.pickInput (input ("Pads", "30-0"), true); }, "system", "Keys 20-0, Pads 30-0" },
        { "an input switched off", keys, [] (auto& c) { c.pickInput (input ("Keys", "20-0"), false); }, "system", "" },
        { "an input away", keys, offered (none), "system", "Keys 20-0" },
        { "an input back under another identifier", keys, offered ({ input ("Keys", "24-0") }), "system", "Keys 24-0" },
        { "an input named without identifier, offered", keysByName, offered ({ input ("Keys", "20-0") }), "system", "Keys 20-0" },
    };
    // clang-format on
}
}

TEST (ChosenDeviceSetup, TakesThePlayersPicksAndKeepsChosenMidiInputsWhileTheyAreAway)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.name);
        ChosenDeviceSetup chosen;
        const auto saved = setupOf (c.saved);
        // begin accepts a null set-up for the cases where nothing was saved.
        chosen.begin (saved.get());
        c.then (chosen);

        // "(nothing)" tells no set-up at all apart from a set-up without an audio device.
        EXPECT_EQ (chosen.get() != nullptr ? outputOf (chosen.get()) : "(nothing)", c.keptOutput);
        EXPECT_EQ (inputsOf (chosen.get()), c.keptInputs);
    }
}

// The manager's record of an open device is what a pick keeps.
TEST (ChosenDeviceSetup, DescribesTheOpenSetUpAsTheDeviceManagerRecordsIt)
{
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = "card";
    const auto none = ChosenDeviceSetup::describe ("ALSA", {}, nullptr);
    // Passing false to isEquivalentTo makes attribute order matter, so describe must write the
    // attributes in this order.
    EXPECT_TRUE (none->isEquivalentTo (setupOf (R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="" audioInputDeviceName=""/>)").get(), false))
        << none->toString();

    const auto card = ChosenDeviceSetup::describe ("ALSA", setup, nullptr);
    // A described set-up reads back through audioDeviceOf to the same type and output name.
    const auto device = ChosenDeviceSetup::audioDeviceOf (*card);
    ASSERT_TRUE (device.has_value());
    EXPECT_EQ (device->first, "ALSA");
    EXPECT_EQ (device->second.outputDeviceName, "card");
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
    // An output channel attribute turns the default output channels off; with no input channel
    // attribute the default input channels stay on.
    EXPECT_FALSE (device->second.useDefaultOutputChannels);
    EXPECT_TRUE (device->second.useDefaultInputChannels);

    // A lone audioDeviceName fills both the output and the input name.
    const auto both = ChosenDeviceSetup::audioDeviceOf (*setupOf (R"(<DEVICESETUP deviceType="X" audioDeviceName="duplex"/>)"));
    ASSERT_TRUE (both.has_value());
    EXPECT_EQ (both->second.outputDeviceName, "duplex");
    EXPECT_EQ (both->second.inputDeviceName, "duplex");

    // Empty device names give no device rather than a device with empty names.
    EXPECT_FALSE (ChosenDeviceSetup::audioDeviceOf (*setupOf (jackNone)).has_value()) << "no device named";
}
