// The roads a player takes with the audio devices, as one table: when the
// state arises (at the start, while the program runs, at a quit), what the
// player chose and what the system has (nothing chosen, the chosen device
// there, away, listed but refusing, a fall-back playing), what then happens
// (a JACK server comes, goes or comes back at another rate; the player picks
// another device or none in the settings panel) and whether the panel is
// open. Each row says what plays, what the window says (the strip; the
// panel's boxes while it is open) and what the settings keep after a quit.
//
// The fake system has a JACK type whose "system" is there while its server
// runs, and an ALSA type with a "card" (and, in some rows, a "usb" card that
// another program may hold). Every list is as the type's last scan saw it.
//
// Left out: picking a device with the panel closed (the panel is where one
// picks); a chosen device that goes away while a fall-back is there does not
// switch to the fall-back (only a start falls back, and the strip says why
// nothing plays); the server coming while the chosen device plays (nothing
// the program does changes).

#include "HolderTestFixture.h"
#include "SelectorBoxes.h"

#include "standalone_plugin/ChosenDeviceSetup.h"
#include "standalone_plugin/KeptDeviceType.h"
#include "standalone_plugin/SettingsComponent.h"
#include "standalone_plugin/SettingsKeys.h"
#include "support/PumpUntil.h"

namespace keys = standalone::settingskeys;
using testsupport::HolderTest;

class DeviceRoadsTest;

namespace deviceroads
{
const char* const jackChosen = R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"/>)";
const char* const cardChosen = R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="card"/>)";
const char* const usbChosen = R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="usb"/>)";
const char* const fileChosen = R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="file"/>)";
const char* const noneChosen = R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="" audioInputDeviceName=""/>)";
const char* const busyText = "Device or resource busy";

const char* const noDevice = "Velmora found no audio device to play through. It plays as soon as one comes.";
const char* const jackAway = "The audio device JACK (system) is not there. Velmora plays as soon as it comes.";
const char* const jackAwayCardPlays = "The audio device JACK (system) is not there. Velmora plays through ALSA (card) until it comes.";
const char* const jackWent = "The audio device JACK (system) went away. Velmora plays again as soon as it is back.";
const char* const usbRefusesCardPlays = "The audio device ALSA (usb) does not open (Device or resource busy). Velmora plays through ALSA (card) meanwhile.";
const char* const usbRefusesJackPlays = "The audio device ALSA (usb) does not open (Device or resource busy). Velmora plays through JACK (system) meanwhile.";
const char* const usbRefuses = "The audio device ALSA (usb) does not open (Device or resource busy). Velmora plays as soon as it opens.";
const char* const fileFailsCardPlays = "The audio device ALSA (file) does not open (device didn't start). Velmora plays through ALSA (card) meanwhile.";
const char* const fileFailsJackPlays = "The audio device ALSA (file) does not open (device didn't start). Velmora plays through JACK (system) meanwhile.";
const char* const fileFails = "The audio device ALSA (file) does not open (device didn't start). Velmora plays as soon as it opens.";
const char* const noneIsChosen = "No audio device is chosen, so Velmora plays no sound.";

/** What the system has. */
struct World
{
    bool server = false; ///< a JACK server runs
    juce::StringArray alsa;
    juce::StringArray refusing;
    /** Open, start, and a moment later stop with "device didn't start". */
    juce::StringArray failingAfterStart = {};
};

/** What plays ("JACK (system)", empty: nothing) at which rate (0: any), and
    what the window's strip says. */
struct Seen
{
    const char* plays;
    double rate;
    const char* notice;
};

using Step = std::function<void (DeviceRoadsTest&)>;

struct Road
{
    const char* name;
    /** "audioSetup" before the start; empty: nothing chosen. */
    const char* chosen;
    World atStart;
    bool panelOpen;
    /** How the state arises while the program runs (nothing: at the start). */
    Step before;
    Seen inState;
    Step event;
    Seen after;
    /** The device the settings keep after a quit: "JACK/system", "none"
        (the player chose none), "" (nothing chosen). */
    const char* kept;
    /** For a road that goes on at the next start: the system then, and what
        is seen. */
    std::optional<World> restartWith = {};
    Seen afterRestart = {};
};
} // namespace deviceroads

using namespace deviceroads;

class DeviceRoadsTest : public HolderTest
{
protected:
    void TearDown() override
    {
        closePanel();
        HolderTest::TearDown();
    }

public:
    void setWorld (const World& world)
    {
        system = {};
        system.typeNames = { "JACK", "ALSA" };
        system.devicesOfType["JACK"] = world.server ? juce::StringArray { "system" } : juce::StringArray();
        system.devicesOfType["ALSA"] = world.alsa;

        for (const auto& device : world.refusing)
            system.refusals.set (device, busyText);

        for (const auto& device : world.failingAfterStart)
            system.failuresAfterStart.set (device, "device didn't start");
    }

    void openPanel()
    {
        panel = std::make_unique<KRStandalonePluginHolder::SettingsComponent> (*holder, holder->getDeviceManager(), 0, 2);
        panel->setSize (500, 550);
        window = std::make_unique<juce::Component>();
        window->setBounds (100, 100, 500, 550);
        window->addAndMakeVisible (*panel);
        window->addToDesktop (0);
        window->setVisible (true);
        testsupport::deliverPending();
    }

    void closePanel()
    {
        panel = nullptr;
        window = nullptr;
    }

    // The steps of the roads.
    void serverComes (double rate = 0.0)
    {
        system.serverRate = rate;
        system.devicesOfType["JACK"] = { "system" };
    }

    void serverGoes()
    {
        system.devicesOfType["JACK"].clear();

        if (auto* running = system.runningDevice; running != nullptr && running->getTypeName() == "JACK")
            running->closeByItself();
    }

    /** Goes as a server does here: its library never tells the device its
        ports went, so the device's look at them never comes. */
    void serverGoesUnnoticed()
    {
        system.portNoticeDelayMs = -1;
        serverGoes();
    }

    /** Goes, is seen gone, and comes back at `rate`. */
    void serverComesBackAt (double rate)
    {
        serverGoes();
        expectSeen ({ "", 0.0, jackWent }, "the server gone");
        serverComes (rate);
    }

    /** The player picks `device` of `type` in the panel's boxes. */
    void pick (const juce::String& type, const juce::String& device)
    {
        ASSERT_NE (panel, nullptr) << "one picks in the panel";
        auto& selector = panel->getDeviceSelector();

        if (holder->getDeviceManager().getCurrentAudioDeviceType() != type)
        {
            const auto [typeBox, typeItem] = selectorboxes::comboOffering (selector, type);
            ASSERT_NE (typeBox, nullptr) << "no box offers " << type;
            pickIn (*typeBox, typeItem);
        }

        const auto [deviceBox, deviceItem] = selectorboxes::comboOffering (selector, device);
        ASSERT_NE (deviceBox, nullptr) << "no box offers " << device;
        pickIn (*deviceBox, deviceItem);
    }

    /** Selects `item` of `box` as a player's click does, noting how long
        the message thread took over it (`longestPickMs`). */
    void pickIn (juce::ComboBox& box, int item)
    {
        const auto started = juce::Time::getMillisecondCounter();
        box.setSelectedId (item, juce::sendNotificationSync);
        longestPickMs = juce::jmax (longestPickMs, juce::Time::getMillisecondCounter() - started);
    }

    void pickNone() { pick (holder->getDeviceManager().getCurrentAudioDeviceType(), "<< none >>"); }

    /** The player picks only the device type `type`. */
    void pickType (const juce::String& type)
    {
        ASSERT_NE (panel, nullptr) << "one picks in the panel";
        const auto [typeBox, typeItem] = selectorboxes::comboOffering (panel->getDeviceSelector(), type);
        ASSERT_NE (typeBox, nullptr) << "no box offers " << type;
        pickIn (*typeBox, typeItem);
    }

    /** The player switches the MIDI input "Keys" on in the panel's list. */
    void switchKeysOn()
    {
        ASSERT_NE (panel, nullptr) << "one switches inputs in the panel";
        auto& list = panel->getMidiInputList();
        list.look();
        ASSERT_EQ (list.getShownInputs().size(), 1) << "the list does not offer Keys";
        list.selectRow (0);
        list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    // What is seen.
    juce::String playing()
    {
        auto* device = holder->getDeviceManager().getCurrentAudioDevice();
        return device != nullptr && device->isOpen() && device->isPlaying() ? device->getTypeName() + " (" + device->getName() + ")" : juce::String();
    }

    double rate()
    {
        auto* device = holder->getDeviceManager().getCurrentAudioDevice();
        return device != nullptr ? device->getCurrentSampleRate() : 0.0;
    }

    juce::String notice() { return holder->getAudioDeviceNotice().toString(); }

    /** What the device record (and so the terminal) says plays. */
    juce::String recordPlays() { return holder->getDeviceKeeper().getState().playing; }

    /** The panel's output box (while a device plays) and rate box, as the
        player reads them; what the panel should show for `seen`. */
    juce::String panelShows()
    {
        auto& selector = panel->getDeviceSelector();
        const auto rateBox = selectorboxes::shownInBox (selector, " Hz");
        auto* device = holder->getDeviceManager().getCurrentAudioDevice();

        if (device == nullptr || ! device->isOpen())
            return rateBox;

        const auto [outputBox, item] = selectorboxes::comboOffering (selector, device->getName());
        juce::ignoreUnused (item);

        if (outputBox == nullptr)
            return "(no output box) / " + rateBox;

        return (outputBox->getSelectedId() == 0 ? outputBox->getTextWhenNothingSelected() : outputBox->getText()) + " / " + rateBox;
    }

    static juce::String panelShouldShow (const Seen& seen, double rate)
    {
        const auto plays = juce::String (seen.plays);

        if (plays.isEmpty())
            return "(no box)";

        // A fall-back playing in place of the chosen device is not shown as
        // the choice.
        const auto device = plays.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false);
        const auto shown = juce::String (seen.notice).isEmpty() ? device : KRStandalonePluginHolder::SettingsComponent::meanwhileText (device);
        return shown + " / " + juce::String (juce::roundToInt (rate)) + " Hz";
    }

    bool panelOnScreen() const { return panel != nullptr && panel->isShowing(); }

    /** Waits for `seen`, then says what differs. Notes the longest step of
        the message loop meanwhile (`longestStepMs`). */
    void expectSeen (const Seen& seen, const char* when)
    {
        SCOPED_TRACE (when);
        auto lastStep = juce::Time::getMillisecondCounter();
        longestStepMs = 0;
        const auto matches = [&] {
            const auto now = juce::Time::getMillisecondCounter();
            longestStepMs = juce::jmax (longestStepMs, now - std::exchange (lastStep, now));
            return playing() == seen.plays && recordPlays() == seen.plays && notice() == seen.notice
                && (seen.rate == 0.0 || rate() == seen.rate)
                && (! panelOnScreen() || panelShows() == panelShouldShow (seen, rate()));
        };
        testsupport::pumpUntil (matches, 3000);
        EXPECT_EQ (playing(), seen.plays);
        EXPECT_EQ (recordPlays(), seen.plays) << "in the record";
        EXPECT_EQ (notice(), seen.notice);

        if (seen.rate != 0.0)
        {
            EXPECT_EQ (rate(), seen.rate);
        }

        if (panelOnScreen())
        {
            EXPECT_EQ (panelShows(), panelShouldShow (seen, rate())) << "in the panel";
        }
    }

    /** "JACK/system", "none" or "" as the settings hold it. */
    juce::String kept()
    {
        const auto text = settings().getValue (keys::audioSetup);

        if (text.isEmpty())
            return {};

        const auto setup = juce::parseXML (text);

        if (setup == nullptr)
            return "(unreadable: " + text + ")";

        const auto device = standalone::ChosenDeviceSetup::audioDeviceOf (*setup);
        return device.has_value() ? device->first + "/" + device->second.outputDeviceName : juce::String ("none");
    }

    void run (const Road& road)
    {
        SCOPED_TRACE (road.name);
        longestPickMs = 0;
        settings().setValue (keys::audioSetup, road.chosen);
        setWorld (road.atStart);
        offeredMidiInputs = juce::Array<juce::MidiDeviceInfo> { juce::MidiDeviceInfo ("Keys", "fake-keys") };
        startHolder();

        if (road.panelOpen)
            openPanel();

        if (road.before)
            road.before (*this);

        expectSeen (road.inState, "before the event");
        road.event (*this);

        // A road on which nothing changes is looked at once the program
        // has had its looks.
        if (juce::String (road.after.plays) == road.inState.plays && juce::String (road.after.notice) == road.inState.notice)
            testsupport::pumpUntil ([] { return false; }, 1200);

        expectSeen (road.after, "after the event");
        // The keeper's work after a change the system made (a pick in the
        // panel is the framework selector's own, and done by then).
        EXPECT_LT (longestStepMs, frozenMs) << "the window froze while the program followed the devices";
        EXPECT_LT (longestPickMs, frozenMs) << "the window froze at the player's pick";
        EXPECT_EQ (system.clientsAskedBeforePortLook, 0) << "the JACK library aborts the program";

        closePanel();
        stopHolder();
        EXPECT_EQ (kept(), road.kept) << "kept after a quit";

        if (road.restartWith.has_value())
        {
            reopenSettings();
            setWorld (*road.restartWith);
            startHolder();
            expectSeen (road.afterRestart, "at the next start");
            stopHolder();
        }

        settings().removeValue (keys::audioSetup);
    }

    std::unique_ptr<KRStandalonePluginHolder::SettingsComponent> panel;
    std::unique_ptr<juce::Component> window;
    juce::uint32 longestStepMs = 0, longestPickMs = 0;
    /** A message loop stuck this long is a window the player sees frozen. */
    static constexpr juce::uint32 frozenMs = 1000;
};

namespace deviceroads
{
const World nothing {};
const World serverOnly { true, {}, {} };
const World cardOnly { false, { "card" }, {} };
const World serverAndCard { true, { "card" }, {} };
const World usbBusyAndCard { false, { "card", "usb" }, { "usb" } };
const World usbBusyOnly { false, { "usb" }, { "usb" } };
const World usbAndCard { false, { "usb", "card" }, {} };
const World usbBusyCardAndServer { true, { "usb", "card" }, { "usb" } };
const World fileFailingOnly { false, { "file" }, {}, { "file" } };
const World fileFailingAndCard { false, { "card", "file" }, {}, { "file" } };

const Seen silent { "", 0.0, noDevice };
const Seen jackPlays { "JACK (system)", 0.0, "" };
const Seen jackPlays48 { "JACK (system)", 48000.0, "" };
const Seen jackPlays96 { "JACK (system)", 96000.0, "" };
const Seen cardPlays { "ALSA (card)", 0.0, "" };
const Seen usbPlays { "ALSA (usb)", 0.0, "" };

void comes (DeviceRoadsTest& t) { t.serverComes(); }
void comes48 (DeviceRoadsTest& t) { t.serverComes (48000.0); }
void goes (DeviceRoadsTest& t) { t.serverGoes(); }
void backAt96 (DeviceRoadsTest& t) { t.serverComesBackAt (96000.0); }
void picksNone (DeviceRoadsTest& t) { t.pickNone(); }
void picksJack (DeviceRoadsTest& t) { t.pick ("JACK", "system"); }
void picksCard (DeviceRoadsTest& t) { t.pick ("ALSA", "card"); }
void picksUsb (DeviceRoadsTest& t) { t.pick ("ALSA", "usb"); }
void picksJackType (DeviceRoadsTest& t) { t.pickType ("JACK"); }
void switchesKeysOn (DeviceRoadsTest& t) { t.switchKeysOn(); }
void jackGoesCardPickedJackBack (DeviceRoadsTest& t)
{
    // The card is picked before the program looked at the devices again, so
    // nothing asked for the server since it quit; the player comes back to
    // the server a while after it is back.
    t.serverGoesUnnoticed();
    t.pick ("ALSA", "card");
    t.serverComes();
    testsupport::pumpUntil ([] { return false; }, (int) standalone::KeptDeviceType::portLookWaitMs + 500);
}
void jackGoesAndIsSeenGone (DeviceRoadsTest& t)
{
    t.serverGoes();
    t.expectSeen ({ "", 0.0, jackWent }, "the server gone");
}

std::vector<Road> allRoads()
{
    // clang-format off
    return {
        // At the start.
        { "start: nothing chosen, no device; the server comes", "", nothing, false,
          {}, silent, comes48, jackPlays48, "" },
        { "start: nothing chosen, no device; the server comes; the panel open", "", nothing, true,
          {}, silent, comes48, jackPlays48, "" },
        { "start: nothing chosen, a card plays; the server comes", "", cardOnly, false,
          {}, cardPlays, comes, cardPlays, "" },
        { "start: the chosen server there; it goes", jackChosen, serverOnly, false,
          {}, jackPlays, goes, { "", 0.0, jackWent }, "JACK/system" },
        { "start: the chosen server away, nothing else; it comes", jackChosen, nothing, false,
          {}, { "", 0.0, jackAway }, comes48, jackPlays48, "JACK/system" },
        { "start: the chosen server away, nothing else; it comes; the panel open", jackChosen, nothing, true,
          {}, { "", 0.0, jackAway }, comes48, jackPlays48, "JACK/system" },
        { "start: the chosen server away, a fall-back plays; it comes", jackChosen, cardOnly, false,
          {}, { "ALSA (card)", 0.0, jackAwayCardPlays }, comes48, jackPlays48, "JACK/system" },
        { "start: the chosen server away, a fall-back plays; it comes; the panel open", jackChosen, cardOnly, true,
          {}, { "ALSA (card)", 0.0, jackAwayCardPlays }, comes48, jackPlays48, "JACK/system" },
        { "start: the chosen server away, a fall-back plays; the player picks another", jackChosen, usbAndCard, true,
          {}, { "ALSA (usb)", 0.0, "The audio device JACK (system) is not there. Velmora plays through ALSA (usb) until it comes." },
          picksCard, cardPlays, "ALSA/card" },
        { "start: the chosen server away, a fall-back plays; the player picks none", jackChosen, cardOnly, true,
          {}, { "ALSA (card)", 0.0, jackAwayCardPlays }, picksNone, { "", 0.0, noneIsChosen }, "none" },
        { "start: the chosen server away, a fall-back plays; the player picks the fall-back", jackChosen, cardOnly, true,
          {}, { "ALSA (card)", 0.0, jackAwayCardPlays }, picksCard, cardPlays, "ALSA/card" },
        { "start: the chosen server away, a fall-back plays; the player picks the JACK type; it comes", jackChosen, cardOnly, true,
          picksJackType, { "", 0.0, jackAway }, comes48, jackPlays48, "JACK/system" },
        { "start: the chosen server away, a fall-back plays; the player switches a MIDI input on", jackChosen, cardOnly, true,
          {}, { "ALSA (card)", 0.0, jackAwayCardPlays }, switchesKeysOn, { "ALSA (card)", 0.0, jackAwayCardPlays }, "JACK/system" },
        { "start: the chosen card refuses, a fall-back plays; the player picks another", usbChosen, usbBusyCardAndServer, true,
          {}, { "JACK (system)", 0.0, usbRefusesJackPlays }, picksCard, cardPlays, "ALSA/card" },
        { "start: the chosen card refuses, nothing else; the server comes", usbChosen, usbBusyOnly, false,
          {}, { "", 0.0, usbRefuses }, comes, { "JACK (system)", 0.0, usbRefusesJackPlays }, "ALSA/usb" },
        { "start: the chosen card refuses, a fall-back plays; the server comes", usbChosen, usbBusyAndCard, false,
          {}, { "ALSA (card)", 0.0, usbRefusesCardPlays }, comes, { "ALSA (card)", 0.0, usbRefusesCardPlays }, "ALSA/usb" },
        { "start: nothing chosen, only a card that refuses; the server comes", "", usbBusyOnly, false,
          {}, { "", 0.0, "The audio device ALSA (usb) does not open (Device or resource busy). Velmora plays as soon as a device opens." },
          comes, jackPlays, "" },
        { "start: nothing chosen, a card that opens and fails to start; the server comes", "", fileFailingOnly, false,
          {}, { "", 0.0, "The audio device ALSA (file) does not open (device didn't start). Velmora plays as soon as a device opens." },
          comes, jackPlays, "" },
        { "start: the chosen card opens and fails to start, nothing else; the server comes", fileChosen, fileFailingOnly, false,
          {}, { "", 0.0, fileFails }, comes, { "JACK (system)", 0.0, fileFailsJackPlays }, "ALSA/file" },
        { "start: the chosen card opens and fails to start, a fall-back is there", fileChosen, fileFailingAndCard, false,
          {}, { "ALSA (card)", 0.0, fileFailsCardPlays }, [] (auto&) {}, { "ALSA (card)", 0.0, fileFailsCardPlays }, "ALSA/file" },
        { "start: none chosen; the server comes", noneChosen, cardOnly, false,
          {}, { "", 0.0, noneIsChosen }, comes, { "", 0.0, noneIsChosen }, "none" },
        { "start: none chosen; the player picks the server", noneChosen, serverAndCard, true,
          {}, { "", 0.0, noneIsChosen }, picksJack, jackPlays, "JACK/system" },

        // While the program runs.
        { "running: the chosen server plays; it comes back at another rate", jackChosen, serverOnly, false,
          {}, jackPlays, backAt96, jackPlays96, "JACK/system" },
        { "running: the chosen server plays; it comes back at another rate; the panel open", jackChosen, serverOnly, true,
          {}, jackPlays, backAt96, jackPlays96, "JACK/system" },
        { "running: nothing chosen, the server plays; it comes back at another rate", "", serverOnly, false,
          {}, jackPlays, backAt96, jackPlays96, "" },
        { "running: nothing chosen, the server plays; it comes back at another rate; the panel open", "", serverOnly, true,
          {}, jackPlays, backAt96, jackPlays96, "" },
        { "running: the chosen server went away; the player picks a card", jackChosen, serverAndCard, true,
          jackGoesAndIsSeenGone, { "", 0.0, jackWent }, picksCard, cardPlays, "ALSA/card" },
        { "running: the chosen server plays; the player picks a card", jackChosen, serverAndCard, true,
          {}, jackPlays, picksCard, cardPlays, "ALSA/card" },
        { "running: the chosen server plays; the player picks none", jackChosen, serverAndCard, true,
          {}, jackPlays, picksNone, { "", 0.0, noneIsChosen }, "none" },
        { "running: the chosen card plays, a server came since; the player picks the JACK type", cardChosen, cardOnly, true,
          comes, cardPlays, picksJackType, jackPlays, "JACK/system" },
        { "running: nothing chosen, the server quit and a card was picked at once; the server is back; the player picks the JACK type", "", serverAndCard, true,
          jackGoesCardPickedJackBack, cardPlays, picksJackType, jackPlays, "JACK/system" },
        { "running: a card picked while the chosen server was away; the server comes", jackChosen, usbAndCard, true,
          picksCard, cardPlays, comes, cardPlays, "ALSA/card" },

        // At a quit, and the next start.
        { "quit: the chosen server away; it is there at the next start", jackChosen, nothing, false,
          {}, { "", 0.0, jackAway }, [] (auto&) {}, { "", 0.0, jackAway }, "JACK/system",
          serverAndCard, jackPlays },
        { "quit: a fall-back plays for the chosen server; the server is there at the next start", jackChosen, cardOnly, false,
          {}, { "ALSA (card)", 0.0, jackAwayCardPlays }, [] (auto&) {}, { "ALSA (card)", 0.0, jackAwayCardPlays }, "JACK/system",
          serverAndCard, jackPlays },
        { "quit: the chosen card refuses; it is free at the next start", usbChosen, usbBusyAndCard, false,
          {}, { "ALSA (card)", 0.0, usbRefusesCardPlays }, [] (auto&) {}, { "ALSA (card)", 0.0, usbRefusesCardPlays }, "ALSA/usb",
          World { false, { "card", "usb" }, {} }, usbPlays },
        { "quit: the chosen server went away; it is there at the next start", jackChosen, serverOnly, false,
          {}, jackPlays, goes, { "", 0.0, jackWent }, "JACK/system",
          serverAndCard, jackPlays },
        { "quit: nothing chosen, the server played; only a card at the next start", "", serverOnly, false,
          {}, jackPlays, [] (auto&) {}, jackPlays, "",
          cardOnly, cardPlays },
        { "quit: nothing chosen, the server went away; nothing at the next start", "", serverOnly, false,
          {}, jackPlays, goes, { "", 0.0, jackWent }, "",
          nothing, silent },
        { "quit: the player picked none; the server is there at the next start", jackChosen, serverOnly, true,
          {}, jackPlays, picksNone, { "", 0.0, noneIsChosen }, "none",
          serverAndCard, { "", 0.0, noneIsChosen } },
    };
    // clang-format on
}
} // namespace deviceroads

TEST_F (DeviceRoadsTest, WhatPlaysWhatTheWindowSaysAndWhatTheSettingsKeepOnEveryRoad)
{
    for (const auto& road : allRoads())
        run (road);
}

// A JACK server quits while the library's thread is slow to tell the device
// its ports went (a loaded machine), or never tells it; the server comes
// back after the program saw it gone. The device's queued look at its ports
// runs before its type is scanned (the other order aborts the program in
// the library), and the program plays again once the server is back.
TEST_F (DeviceRoadsTest, AServerThatQuitIsAskedForAgainOnlyAfterTheDevicesLookAtItsPorts)
{
    struct Row
    {
        const char* name;
        int portNoticeDelayMs;
    };

    const Row rows[] = {
        { "the notice at once", 0 },
        { "the notice late", 1500 },
        { "no notice: the scan waits no longer than its bound", -1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        settings().setValue (keys::audioSetup, jackChosen);
        setWorld (serverOnly);
        startHolder();
        expectSeen (jackPlays, "at the start");

        system.portNoticeDelayMs = row.portNoticeDelayMs;
        serverGoes();
        expectSeen ({ "", 0.0, jackWent }, "the server gone");
        serverComes();
        testsupport::pumpUntil ([this] { return playing().isNotEmpty(); },
                                (int) standalone::KeptDeviceType::portLookWaitMs + 3000);
        expectSeen (jackPlays, "the server back");
        EXPECT_EQ (system.clientsAskedBeforePortLook, 0) << "the JACK library aborts the program";

        stopHolder();
        settings().removeValue (keys::audioSetup);
    }
}
