// The audio/MIDI settings panel against the fake sound system: its bands and
// look at the size the header gives it, choices that take effect at once and
// end up in the settings file, and a selector taller than the panel that
// scrolls instead of being cut off. Snapshots are kept in the build folder.

#include "HolderTestFixture.h"
#include "SelectorBoxes.h"

#include "rui_components/KRFonts.h"
#include "rui_components/WidgetSnapshot.h"
#include "standalone_plugin/SettingsComponent.h"
#include "standalone_plugin/SettingsKeys.h"
#include "support/PumpUntil.h"

#include <map>
#include <vector>

namespace keys = standalone::settingskeys;
using testsupport::HolderTest;
using SettingsComponent = KRStandalonePluginHolder::SettingsComponent;
using selectorboxes::comboOffering;
using selectorboxes::findAll;

namespace
{
juce::Component* childNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;

    return nullptr;
}
}

class SettingsPanelTest : public HolderTest
{
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        system.deviceNames = { "Fake Device", "Second Device" };
        system.otherBufferSizes = { 256, 1024 };
    }

    /** The panel as the header makes it for the synth: 0 inputs, 2 outputs, 500 x 550. */
    SettingsComponent& openPanel (int maxOutputs = 2, int maxInputs = 0)
    {
        startHolder();
        panel = std::make_unique<SettingsComponent> (*holder, holder->getDeviceManager(), maxInputs, maxOutputs);
        panel->setSize (500, 550);
        return *panel;
    }

    /** The panel on the screen, in a window as the editor holds it; the
        panel closes and opens again as the header's toggle has it, by
        hiding and showing it. */
    void showOnScreen (SettingsComponent& p)
    {
        window = std::make_unique<juce::Component>();
        window->setBounds (100, 100, p.getWidth(), p.getHeight());
        window->addAndMakeVisible (p);
        window->addToDesktop (0);
        window->setVisible (true);
        ASSERT_TRUE (testsupport::deliverPending());
    }

    void TearDown() override
    {
        panel = nullptr;
        window = nullptr;
        HolderTest::TearDown();
    }

    /** Each test row from a fresh start. */
    void startAfresh()
    {
        TearDown();
        system = {};
        offeredMidiInputs.reset();
        SetUp();
    }

    juce::String savedSetupOnDisk()
    {
        const juce::PropertiesFile onDisk (settingsStore.getFile(), settingsStore.getOptions());
        return onDisk.getValue (keys::audioSetup);
    }

    std::unique_ptr<SettingsComponent> panel;
    std::unique_ptr<juce::Component> window;
};

TEST_F (SettingsPanelTest, AtItsSizeTheHeadingTheBandAndTheSelectorTakeTheirBands)
{
    auto& p = openPanel();
    auto* heading = dynamic_cast<juce::Label*> (childNamed (p, "audio_midi_settings"));
    auto* band = dynamic_cast<juce::Label*> (childNamed (p, "bgFill1"));
    ASSERT_NE (heading, nullptr);
    ASSERT_NE (band, nullptr);

    // clang-format off
    struct BandCase { const char* name; juce::Component* component; juce::Rectangle<int> bounds; };
    const BandCase bands[] = {
        { "heading", heading, { 0, 0, 500, 44 } },
        { "band behind the selector", band, { 0, 44, 500, 506 } },
        { "scrolled selector", &p.getSelectorViewport(), { 0, 44, 500, 506 } },
    };
    // clang-format on

    for (const auto& b : bands)
    {
        SCOPED_TRACE (b.name);
        EXPECT_EQ (b.component->getBounds(), b.bounds);
    }

    EXPECT_EQ (heading->getText(), "Plugin Settings");
    EXPECT_EQ (band->getText(), "");
    EXPECT_EQ (p.getDeviceSelector().getWidth(), 500);
    for (auto* label : { heading, band })
    {
        bool self = true, children = true;
        label->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children) << label->getName() << " takes clicks";
    }
    EXPECT_TRUE (p.isOpaque());

    for (const auto scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        const auto picture = ruitest::snapshotArtefact (p, "settings-panel", scale);

        EXPECT_EQ (ruitest::probe (picture, scale, 6, 22), juce::Colour (0xff141313));
        EXPECT_EQ (ruitest::probe (picture, scale, 4, 540), juce::Colour (0xff3c3c3c));

        // "Plugin Settings" in white, centred in the heading.
        const auto white = [] (juce::Colour c) { return c == juce::Colours::white; };
        EXPECT_GT (ruitest::countPixels (picture, scale, { 150, 8, 200, 28 }, white), 0);
        EXPECT_EQ (ruitest::countPixels (picture, scale, { 0, 8, 140, 28 }, [] (auto c) { return c != juce::Colour (0xff141313); }), 0);
    }
}

TEST_F (SettingsPanelTest, SizesEveryTextByItsComponentInTheRegularSansFace)
{
    KRDefaultLookAndFeel lookAndFeel;
    const auto sans = rui_components::KRFonts::getMyriadProFont().getTypefaceName();

    // clang-format off
    struct FontCase { const char* name; std::function<juce::Font()> font; float height; };
    juce::Label label;
    juce::ComboBox combo;
    juce::TextButton button;
    // clang-format on

    const auto labelOf = [&] (int h) { return [&, h] { label.setSize (100, h); return lookAndFeel.getLabelFont (label); }; };
    const auto comboOf = [&] (int h) { return [&, h] { combo.setSize (100, h); return lookAndFeel.getComboBoxFont (combo); }; };
    const auto buttonOf = [&] (int h) { return [&, h] { return lookAndFeel.getTextButtonFont (button, h); }; };

    const FontCase cases[] = {
        { "label 12 high", labelOf (12), 9.0f },
        { "label 30 high", labelOf (30), 14.0f },
        { "heading label 44 high", labelOf (44), 14.0f },
        { "combo box 16 high", comboOf (16), 12.0f },
        { "combo box 20 high", comboOf (20), 14.0f },
        { "text button 20 high", buttonOf (20), 12.0f },
        { "text button 30 high", buttonOf (30), 14.0f },
        { "pop-up menu", [&] { return lookAndFeel.getPopupMenuFont(); }, 16.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto font = c.font();
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
        EXPECT_EQ (font.getTypefaceName(), sans);
    }
}

TEST_F (SettingsPanelTest, DrawsComboBoxesAsDarkFieldsWhateverTheirOwnColour)
{
    auto& p = openPanel();
    juce::ComboBox combo;
    combo.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);
    combo.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    combo.setBounds (10, 100, 100, 20);
    p.addAndMakeVisible (combo);

    for (const auto enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        combo.setEnabled (enabled);
        const auto picture = ruitest::snapshotArtefact (combo, enabled ? "settings-combo-box" : "settings-combo-box-disabled", 1);

        EXPECT_EQ (picture.getPixelAt (3, 10), juce::Colour (0xff242424));
        // The arrow's middle, (89.5, 9), in white at alpha 230 (or 51) over the field.
        const auto arrow = picture.getPixelAt (89, 9);
        const auto expected = juce::Colour (0xff242424).overlaidWith (juce::Colours::white.withAlpha (enabled ? 0.9f : 0.2f));
        EXPECT_NEAR (arrow.getRed(), expected.getRed(), 30);
    }

    p.removeChildComponent (&combo);
}

TEST_F (SettingsPanelTest, OffersMidiInputsButNoMidiOutputForAProcessorThatMakesNoMidi)
{
    auto& p = openPanel();
    juce::StringArray captions;

    for (auto* label : findAll<juce::Label> (p.getSelectorViewport()))
        captions.add (label->getText());

    EXPECT_TRUE (captions.contains ("Active MIDI inputs:")) << captions.joinIntoString (" | ");
    EXPECT_FALSE (captions.contains ("MIDI Output:"));
}

// With no audio device the manager has no current type; with no MIDI input
// the list is empty. Both say so, in the framework's words, and show it.
TEST_F (SettingsPanelTest, WithNoAudioDeviceAndNoMidiInputTheSelectorSaysSo)
{
    system.typeNames = { "Fake", "Other Fake" };
    system.deviceNames = {};
    offeredMidiInputs.emplace();
    auto& p = openPanel();
    ASSERT_EQ (holder->getDeviceManager().getCurrentAudioDevice(), nullptr);

    auto* typeBox = comboOffering (p.getDeviceSelector(), "Other Fake").first;
    ASSERT_NE (typeBox, nullptr);
    EXPECT_EQ (typeBox->getText(), "");
    EXPECT_EQ (typeBox->getTextWhenNothingSelected(), "<< none >>");

    const auto picture = ruitest::snapshotArtefact (p, "settings-panel-no-device", 1);
    const auto inPanel = [&p] (juce::Component& c) { return p.getLocalArea (&c, c.getLocalBounds()); };
    const auto lighterThanTheField = [] (juce::Colour c) { return c.getBrightness() > 0.3f; };

    const auto typeText = inPanel (*typeBox).withTrimmedRight (20); // not the arrow
    EXPECT_GT (ruitest::countPixels (picture, 1, typeText, lighterThanTheField), 20) << "the type box says nothing";

    auto lists = findAll<juce::ListBox> (p.getSelectorViewport());
    ASSERT_EQ (lists.size(), 1u) << "the MIDI input list alone";
    EXPECT_EQ (lists[0]->getModel()->getNumRows(), 0);
    EXPECT_GT (ruitest::countPixels (picture, 1, inPanel (*lists[0]).reduced (2), lighterThanTheField), 20)
        << "the MIDI input list says nothing";
    const auto below = ruitest::probe (picture, 1, (float) inPanel (*lists[0]).getX() + 4, (float) inPanel (*lists[0]).getBottom() - 4);
    EXPECT_TRUE (ruitest::near (below, juce::Colour (KRDefaultLookAndFeel::fieldColour))) << "the list is not in the field colour: " << below.toString();
}

TEST_F (SettingsPanelTest, AnotherDeviceTakesEffectAtOnceAndIsWrittenToTheSettingsFile)
{
    auto& p = openPanel();
    ASSERT_EQ (currentDeviceName(), "Fake Device");

    const auto [deviceBox, deviceItem] = comboOffering (p.getDeviceSelector(), "Second Device");
    ASSERT_NE (deviceBox, nullptr);
    deviceBox->setSelectedId (deviceItem, juce::sendNotificationSync);

    EXPECT_EQ (currentDeviceName(), "Second Device");
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (0, 0, 500, 550));

    // Written as soon as the device manager reports it, and saved to disk by
    // the settings file's own timer: no shut-down needed.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return savedSetupOnDisk().contains ("Second Device"); }, 6000))
        << "on disk: " << savedSetupOnDisk();

    const auto [sizeBox, sizeItem] = comboOffering (p.getDeviceSelector(), "256 samples");
    ASSERT_NE (sizeBox, nullptr);
    sizeBox->setSelectedId (sizeItem, juce::sendNotificationSync);

    EXPECT_EQ (holder->getDeviceManager().getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 256);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return savedSetupOnDisk().contains ("audioDeviceBufferSize=\"256\""); }, 6000))
        << "on disk: " << savedSetupOnDisk();

    // The processor now gets blocks of the new size.
    deliver (1000);
    EXPECT_EQ (processor->longestBlock, 256);

    // And the next start opens the chosen device at the chosen size.
    panel = nullptr;
    stopHolder();
    reopenSettings();
    startHolder();
    EXPECT_EQ (currentDeviceName(), "Second Device");
    EXPECT_EQ (holder->getDeviceManager().getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 256);
}

// A sound server may change its buffer size while it runs, or come back from
// a restart at another size and rate: the panel shows what plays.
TEST_F (SettingsPanelTest, ShowsTheBufferSizeAndRateThatPlayAfterTheDeviceChangedThem)
{
    struct ChangeCase
    {
        const char* name;
        std::function<void (testsupport::FakeAudioSystem&)> change;
        const char* size;
        const char* rate;
    };

    const auto serverRestarts = [] (testsupport::FakeAudioSystem& s) {
        s.announcedBufferSize = 1024;
        s.otherBufferSizes = { 256 };
        s.serverRate = 48000.0;
        s.deviceNames = {};
        s.runningDevice->closeByItself();
    };

    const ChangeCase cases[] = {
        { "the buffer size, changed while the device runs", [] (auto& s) { s.runningDevice->changeBufferSizeByItself (1024); }, "1024 samples", "44100 Hz" },
        { "another size and rate, the device gone and back", serverRestarts, "1024 samples", "48000 Hz" },
    };

    const auto shown = [this] (const juce::String& itemEnding) { return selectorboxes::shownInBox (panel->getDeviceSelector(), itemEnding); };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        openPanel();
        ASSERT_TRUE (shown ("ms)").startsWith ("512 samples")) << shown ("ms)");

        c.change (system);
        system.deviceNames = { "Fake Device", "Second Device" };

        EXPECT_TRUE (testsupport::pumpUntil ([&] { return shown ("ms)").startsWith (c.size) && shown (" Hz") == c.rate; }))
            << shown ("ms)") << ", " << shown (" Hz");

        // Each case from a fresh start.
        startAfresh();
    }
}

namespace
{
/** The selector's captions of the rate and size boxes, by their text; those
    there are. */
std::map<juce::String, juce::Label*> rateAndSizeCaptions (SettingsComponent& p)
{
    std::map<juce::String, juce::Label*> found;

    for (auto* label : findAll<juce::Label> (p.getDeviceSelector()))
        if (label->getText() == "Sample rate:" || label->getText() == "Audio buffer size:")
            found[label->getText()] = label;

    return found;
}
}

// A device that goes away takes the selector's rate and size boxes with it;
// they come back with it, their captions whole beside them, whether the
// panel stayed open or was closed meanwhile and opened again.
TEST_F (SettingsPanelTest, TheRateAndSizeCaptionsComeBackWholeWithTheDevice)
{
    for (const auto closedMeanwhile : { false, true })
    {
        SCOPED_TRACE (closedMeanwhile ? "the panel closed while the device was away" : "the panel open");
        auto& p = openPanel();
        showOnScreen (p);

        std::map<juce::String, juce::Rectangle<int>> placed;
        for (const auto& [text, label] : rateAndSizeCaptions (p))
            placed[text] = label->getBounds();
        ASSERT_EQ (placed.size(), 2u);

        if (closedMeanwhile)
            p.setVisible (false);

        system.deviceNames = {};
        system.runningDevice->closeByItself();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return rateAndSizeCaptions (p).empty(); }))
            << "the rate and size boxes stay while no device is open";

        system.deviceNames = { "Fake Device", "Second Device" };
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return system.runningDevice != nullptr; })) << "the device was not opened again";
        p.setVisible (true);
        ASSERT_TRUE (testsupport::deliverPending());

        const auto back = rateAndSizeCaptions (p);
        EXPECT_EQ (back.size(), 2u);

        for (const auto& [text, label] : back)
        {
            SCOPED_TRACE (text);
            const auto font = label->getLookAndFeel().getLabelFont (*label);
            EXPECT_TRUE (label->isShowing());
            EXPECT_GE ((float) label->getWidth(), font.getStringWidthFloat (text)) << "the caption is cut to " << label->getWidth() << " px";
            EXPECT_EQ (label->getBounds(), placed[text]);
        }

        ruitest::snapshotArtefact (p, closedMeanwhile ? "settings-panel-device-back-closed" : "settings-panel-device-back", 1);
        startAfresh();
    }
}

// Keyboards plugged in and out while the program runs: the MIDI input list
// shows what the system offers, while the panel is open (within a look of
// the list's) and as soon as the panel opens again.
TEST_F (SettingsPanelTest, TheMidiInputListFollowsTheKeyboardsPluggedInAndOut)
{
    using Inputs = juce::Array<juce::MidiDeviceInfo>;
    const juce::MidiDeviceInfo keys ("Keys", "20-0"), pads ("Pads", "21-0");

    struct PlugCase
    {
        const char* name;
        Inputs before, after;
        bool closedMeanwhile;
    };

    // clang-format off
    const PlugCase cases[] = {
        { "plugged in while the panel is open",   { keys },       { keys, pads }, false },
        { "plugged out while the panel is open",  { keys, pads }, { pads },       false },
        { "plugged in while the panel is closed", {},             { keys },       true },
        { "plugged out while the panel is closed", { keys },      {},             true },
    };
    // clang-format on

    const auto names = [] (const Inputs& inputs) {
        juce::StringArray shown;
        for (const auto& input : inputs)
            shown.add (input.name + " (" + input.identifier + ")");
        return shown.joinIntoString (", ");
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        offeredMidiInputs = c.before;
        auto& p = openPanel();
        showOnScreen (p);
        auto& list = p.getMidiInputList();
        ASSERT_EQ (names (list.getShownInputs()), names (c.before));

        if (c.closedMeanwhile)
        {
            p.setVisible (false);
            offeredMidiInputs = c.after;
            p.setVisible (true);
            ASSERT_TRUE (testsupport::deliverPending());
            EXPECT_EQ (names (list.getShownInputs()), names (c.after)) << "not as the panel opens";
        }
        else
        {
            offeredMidiInputs = c.after;
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return list.getShownInputs() == c.after; }, 3 * standalone::MidiInputList::lookIntervalMs))
                << "shows " << names (list.getShownInputs());
        }

        EXPECT_EQ (list.getModel()->getNumRows(), c.after.size());
        EXPECT_GE (list.getHeight(), list.getRowHeight() * c.after.size()) << "a row is out of the list";

        if (c.after.size() > c.before.size() && ! c.closedMeanwhile)
            ruitest::snapshotArtefact (p, "settings-panel-midi-input-added", 1);

        startAfresh();
    }
}

TEST_F (SettingsPanelTest, WhenTheSelectorGrowsTallerThanThePanelItScrollsSoEveryOptionCanBeReached)
{
    // A device with input and output channel lists; the panel a little shorter
    // than the header makes it, so that a device with many channels overflows.
    auto& p = openPanel (32, 32);
    p.setSize (500, 400);
    auto& viewport = p.getSelectorViewport();
    auto& selector = p.getDeviceSelector();
    auto& scrolled = *viewport.getViewedComponent(); // the selector and the MIDI input list below

    ASSERT_LE (scrolled.getHeight(), viewport.getHeight()) << "the two-channel device should fit";
    EXPECT_FALSE (viewport.getVerticalScrollBar().isVisible());
    EXPECT_EQ (selector.getWidth(), 500);

    system.numInputChannels = system.numOutputChannels = 32;
    const auto [deviceBox, deviceItem] = comboOffering (selector, "Second Device");
    ASSERT_NE (deviceBox, nullptr);
    deviceBox->setSelectedId (deviceItem, juce::sendNotificationSync);

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return scrolled.getHeight() > viewport.getHeight(); }))
        << "the 32-channel device should not fit";
    ASSERT_TRUE (testsupport::deliverPending());
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (0, 0, 500, 400));
    EXPECT_TRUE (viewport.getVerticalScrollBar().isVisible());
    EXPECT_EQ (selector.getWidth(), viewport.getMaximumVisibleWidth()) << "nothing may hide under the scroll bar";

    auto lowest = 0;
    auto options = selector.getChildren();
    options.addArray (scrolled.getChildren());
    for (auto* option : options)
        if (option->isVisible())
            lowest = juce::jmax (lowest, scrolled.getLocalArea (option, option->getLocalBounds()).getBottom());

    viewport.setViewPosition (0, scrolled.getHeight());
    EXPECT_LE (lowest, viewport.getViewArea().getBottom()) << "the lowest option cannot be scrolled into view";

    ruitest::snapshotArtefact (p, "settings-panel-scrolled", 1);
}
