/*
 * Tests the editor's header and the editor base. They cover the CPU meter's rounding, the header's
 * standalone layout, the sound-off switch, the MIDI-learn and settings toggles, the editor's
 * children, the save-preset dialog's lifetime, the preset that dialog starts from and the donate
 * button's fallback message. Most tests share ShellEditorFixture under the names Header and
 * EditorBase. Toggles and messages act through the message loop, so the tests run deliverAll or
 * pumpUntil before they look at results. Tests that open windows skip when the desktop reports no
 * display.
 */
#include "PanelTestSupport.h"

#include "plugincore/editor/HeaderComponent.h"
#include "support/InertStore.h"
#include "support/StandInOpener.h"

using namespace editortest;
namespace states = KRBaseGuiStates;

TEST (HeaderCpuMeter, ShowsTheNearestWholePercent)
{
    // Halves round up and other values go to the nearest whole number: 12.5 gives "13 %", 0.4
    // gives "0 %" and 99.6 gives "100 %".
    const std::pair<float, const char*> cases[] = {
        { 12.5f, "13 %" },
        { 0.4f, "0 %" },
        { 0.5f, "1 %" },
        { 12.0f, "12 %" },
        { 99.6f, "100 %" },
        { 0.0f, "0 %" },
    };

    for (const auto& [load, text] : cases)
        EXPECT_EQ (HeaderComponent::cpuText (load), text) << load;
}

namespace
{
using Header = ShellEditorFixture;
using EditorBase = ShellEditorFixture;
} // namespace

TEST_F (Header, StandaloneLayoutAt1200By40)
{
    auto& header = editor->header;
    header.setBounds (0, 0, 1200, 40);

    // The right-hand toggles are 30 pixels wide, 6 pixels from the top and packed from the right.
    // The settings toggle ends at 1196, the MIDI-learn toggle starts 30 pixels to its left at
    // 1136, and the macro toggle starts at 1106. Empty bounds mean the part has no place.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        { &header.settingsToggle, { 1166, 6, 30, 30 } },
        { &header.midiLearnToggle, { 1136, 6, 30, 30 } },
        { &header.macroToggle, { 1106, 6, 30, 30 } },
        { &header.donateButton, { 1008, 6, 76, 30 } },
        { &header.presetStrip, { 6, 6, 480, 30 } },
        // Built and kept up to date, but given no place in the standalone program.
        { &header.soundOffToggle, {} },
        { &header.cpuPicture, {} },
        { &header.cpuCaption, {} },
        { &header.cpuValue, {} },
    };

    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    EXPECT_EQ (header.getName(), "Header");
    EXPECT_FALSE (header.synthListToggle.isVisible());
    EXPECT_TRUE (header.logo.isValid());
    EXPECT_EQ (header.logo.getBounds(), juce::Rectangle<int> (100, 20));

    // refreshMeter reads the processor's load directly, so 12.5 shows as "13 %" without waiting
    // for the poll.
    processor->cpuLoadPercent = 12.5f;
    header.refreshMeter();
    EXPECT_EQ (header.cpuValue.getText(), "13 %");
}

TEST_F (Header, TheMeterFollowsTheLoadFromTheMessageThreadPoll)
{
    auto& header = editor->header;
    processor->cpuLoadPercent = 12.5f;
    // Nothing calls refreshMeter here: the text can change only through the periodic poll, which
    // is given up to 3000 ms.
    EXPECT_TRUE (pumpUntil ([&] { return header.cpuValue.getText() == "13 %"; }, 3000));
}

TEST_F (Header, SoundOffSilencesAndReleasesHeldNotesThroughTheAudioThread)
{
    processor->prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    // Two note-ons on different channels give two held notes after one block.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    midi.addEvent (juce::MidiMessage::noteOn (9, 64, 0.8f), 0);
    processor->processBlock (buffer, midi);
    ASSERT_EQ (processor->midiDispatcher->heldNotes.size(), 2);

    auto& toggle = editor->header.soundOffToggle;
    // The toggle reads on while sound is allowed, so a click turns the sound off.
    ASSERT_TRUE (toggle.getToggleState()) << "on while the sound plays";
    toggle.triggerClick();
    ShellEditorFixture::deliverAll();

    EXPECT_TRUE (processor->soundOff.load());
    // The click only sets the soundOff flag. The notes are released by the next processBlock
    // below, the call that stands for the audio thread.
    EXPECT_EQ (processor->midiDispatcher->heldNotes.size(), 2) << "the message thread does not touch them";
    EXPECT_EQ (editor->soundOffOverlay.getY(), 40) << "the panel is dimmed";

    midi.clear();
    processor->processBlock (buffer, midi);
    EXPECT_TRUE (processor->midiDispatcher->heldNotes.empty());
    // A buffer whose magnitude is zero over all 64 samples shows that the block produced no output
    // while sound is off.
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);

    toggle.triggerClick();
    ShellEditorFixture::deliverAll();
    EXPECT_FALSE (processor->soundOff.load());
    // Turning the sound back on moves the dimming overlay out of view, with its right edge at or
    // left of 0.
    EXPECT_LT (editor->soundOffOverlay.getRight(), 1);
}

TEST_F (Header, MidiLearnToggleArmsLearningAndKeepsTheTogglesInStep)
{
    auto& header = editor->header;
    // The macro header is turned on first, to show that entering MIDI learn turns the macro toggle
    // off.
    header.macroToggle.triggerClick();
    deliverAll();
    EXPECT_TRUE (header.macroToggle.getToggleState());

    header.midiLearnToggle.triggerClick();
    deliverAll();
    EXPECT_EQ (editor->currentGuiState, states::MidiMapping);
    EXPECT_TRUE (processor->midiMap.learnArmed.load());
    EXPECT_TRUE (panel().midiMappingMode);
    EXPECT_FALSE (panel().macroHeaderMode);
    EXPECT_TRUE (header.midiLearnToggle.getToggleState());
    EXPECT_FALSE (header.macroToggle.getToggleState()) << "set off by the state, without a message of its own";
    // Only two messages arrive, one per click, so the macro toggle was switched off by the state
    // change itself.
    EXPECT_EQ (editor->received, juce::StringArray ({ "Gui_State_MacroHeader", "Gui_State_MidiMapping" }));

    header.midiLearnToggle.triggerClick();
    deliverAll();
    // A second click returns to Default and disarms learning on the processor.
    EXPECT_EQ (editor->currentGuiState, states::Default);
    EXPECT_FALSE (processor->midiMap.learnArmed.load());
    EXPECT_FALSE (header.midiLearnToggle.getToggleState());
}

TEST_F (Header, WithoutASettingsPanelOnOfferTheSettingsToggleOnlyChangesItself)
{
    auto& toggle = editor->header.settingsToggle;
    auto asked = 0;

    // No maker (a program without settings panel), and one that finds no
    // standalone host each time it is asked.
    for (const auto offerNone : { false, true })
    {
        // In the second round the maker counts its calls and always returns nothing, so no panel
        // is ever kept.
        if (offerNone)
            editor->header.makeSettingsPanel = [&asked] {
                ++asked;
                return std::unique_ptr<juce::Component>();
            };

        for (const auto expected : { true, false })
        {
            toggle.triggerClick();
            ASSERT_TRUE (pumpUntil ([&] { return toggle.getToggleState() == expected; }));
            EXPECT_EQ (editor->settingsPanel, nullptr);
        }
    }

    // The second round's two clicks give two calls: with no panel made, each click asks the maker
    // again.
    EXPECT_EQ (asked, 2);
}

TEST_F (Header, TheSettingsToggleMakesThePanelAtItsFirstClickThenOnlyShowsAndHidesIt)
{
    auto& toggle = editor->header.settingsToggle;
    auto made = 0;
    juce::Component* panel = nullptr;
    // Counts its calls and keeps the panel it returns, so the test can compare it with the
    // editor's pointer.
    editor->header.makeSettingsPanel = [&] {
        ++made;
        auto madePanel = std::make_unique<juce::Component>();
        madePanel->setSize (500, 550);
        panel = madePanel.get();
        return madePanel;
    };

    for (const auto on : { true, false, true })
    {
        toggle.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return toggle.getToggleState() == on; }));
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (editor->settingsPanel.get(), panel);
        EXPECT_EQ (panel->getParentComponent(), editor.get());
        EXPECT_EQ (panel->isVisible(), on);
    }

    // Three clicks make one panel: only the first click makes it, and the later ones show or hide
    // the same component.
    EXPECT_EQ (made, 1);
    // The editor's layout sets the size, so the width is 480, not the 500 the maker gave it.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (720, 40, 480, 660)) << "placed by the editor's layout";
}

TEST_F (EditorBase, BuildsItsFurnitureInOrderAndRefreshesThePresetDisplayOnce)
{
    // The expected order of the editor's children. Later children are painted over earlier ones.
    const juce::Component* expected[] = { &editor->mainView, &editor->header, &editor->mappingPanel, &editor->midiPanel,
                                          &editor->statusBar, &editor->soundOffOverlay, &editor->presetBrowser,
                                          &editor->synthBrowser };
    ASSERT_EQ (editor->getNumChildComponents(), 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (editor->getChildComponent (i), expected[i]) << i;

    EXPECT_FALSE (editor->presetBrowser.isVisible());
    editor->showPresetBrowser (true);
    EXPECT_TRUE (editor->presetBrowser.isVisible());
    editor->showPresetBrowser (false);
    EXPECT_FALSE (editor->presetBrowser.isVisible());
    EXPECT_EQ (editor->soundOffOverlay.findColour (juce::Label::backgroundColourId), juce::Colour (0x80000000));
    EXPECT_EQ (editor->mainView.viewedComponent, editor->mainComponent.get());
    EXPECT_EQ (editor->maxPanelHeight, 1100);
    EXPECT_EQ (editor->maxEditorWidth, 2880);
    EXPECT_EQ (editor->currentGuiState, states::Default);

    int refreshes = 0;
    struct Counter : juce::Value::Listener
    {
        explicit Counter (int& n) : count (n) {}
        void valueChanged (juce::Value&) override { ++count; }
        int& count;
    } counter { refreshes };
    // Counts changes of the preset-changed value while pending messages are delivered. The
    // listener is removed before the counter on the stack goes away.
    processor->presetChangedValue.addListener (&counter);
    deliverAll();
    processor->presetChangedValue.removeListener (&counter);
    // Building the editor leads to exactly one refresh of the preset display.
    EXPECT_EQ (refreshes, 1);
}

TEST_F (EditorBase, SaveDialogClosesWithTheEditorAndItsCallbackTouchesNothingGone)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    // Opens the dialog. The checks below tie its content, look and title bar to the editor's
    // members.
    editor->showSavePresetDailog();
    auto* window = editor->saveDialogWindow.getComponent();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Save New Preset");
    EXPECT_EQ (window->getContentComponent(), &editor->saveComponent);
    EXPECT_EQ (&window->getLookAndFeel(), &editor->dialogLookAndFeel);
    EXPECT_EQ (window->getTitleBarHeight(), 32);
    EXPECT_EQ (editor->saveComponent.getWidth(), 1000);

    // A second dialog replaces the first.
    juce::Component::SafePointer<juce::DialogWindow> first (window);
    // The SafePointer becomes null once the first window is deleted, so the replacement can be
    // seen without touching freed memory.
    editor->showSavePresetDailog();
    EXPECT_EQ (first.getComponent(), nullptr);
    ASSERT_NE (editor->saveDialogWindow.getComponent(), nullptr);
    deliverAll();
    // The first dialog's callback is delivered only now and must not clear the editor's pointer to
    // the second dialog.
    EXPECT_NE (editor->saveDialogWindow.getComponent(), nullptr) << "the first dialog's callback leaves the second alone";

    // The editor goes while the dialog is open: the dialog goes first, and its
    // callback, delivered later, finds nothing to touch.
    juce::Component::SafePointer<juce::DialogWindow> open (editor->saveDialogWindow.getComponent());
    // Destroying the editor deletes the open dialog. Its callback, still queued, is delivered
    // below, and no modal component may remain afterwards.
    editor.reset();
    EXPECT_EQ (open.getComponent(), nullptr);
    deliverAll();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (EditorBase, EscapeClosesTheSaveDialogAndGivesTheContentBack)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    editor->showSavePresetDailog();
    juce::Component::SafePointer<juce::DialogWindow> window (editor->saveDialogWindow.getComponent());
    ASSERT_NE (window.getComponent(), nullptr);

    // The dialog is closed by leaving its modal state. The window is deleted later on the message
    // loop, hence the wait on its SafePointer.
    window->exitModalState (0);
    ASSERT_TRUE (pumpUntil ([&] { return window == nullptr; }));
    EXPECT_EQ (editor->saveDialogWindow.getComponent(), nullptr);
    // The save component is a member of the editor, so the dialog must only detach it, never
    // delete it.
    EXPECT_EQ (editor->saveComponent.getParentComponent(), nullptr) << "taken back, not deleted";
}

TEST (SaveDialogPreset, TheCurrentPresetOrADefaultRecord)
{
    // The store holds one preset, so index 0 is the only valid index.
    testsupport::InertStore store;

    preset a;
    a.name = "Alpha";
    a.designer = "Someone";
    store.allPresets.add (a);

    // Indices below the range, at its end and well past it all fall back to the default record
    // with an empty name.
    for (const auto& [index, name] : { std::pair { 0, "Alpha" }, { -1, "" }, { 1, "" }, { 7, "" } })
    {
        store.currentPresetIndex = index;
        const auto shown = KRPluginCore::PluginEditorBase::presetForSaveDialog (store);
        EXPECT_EQ (shown.name, name) << index;

        if (index != 0)
        {
            // The default record carries a fixed designer name, checked only where the fallback is
            // used.
            EXPECT_EQ (shown.designer, "Halvorn") << index;
        }
    }
}

// The donate button hands the donation address to the desktop; when the
// desktop cannot open it, a message in the window says why and gives the
// address, so the player can go there.
TEST_F (Header, DonateHandsTheAddressToTheDesktopAndGivesItInTheWindowWhenItCannotBeOpened)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "the window's messages need a display";

    const auto address = HeaderComponent::donationAddress;
    const struct
    {
        const char* opener;
        int status;
        bool missing;
        const char* why; // in the message; none when empty
    } cases[] = {
        { "opens it", 0, false, "" },
        { "finds no program for it", 3, false, "the desktop found no program to open it" },
        { "is not installed", 0, true, "the desktop's opener \"xdg-open\" is not installed" },
    };

    auto& alerts = editor->presetBrowser.libraryAlerts;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.opener);
        // Stands in for the desktop opener for one case, with the row's exit status, or absent
        // when missing is set.
        testsupport::StandInOpener opener (c.status, c.missing);
        editor->header.donateButton.triggerClick();
        // A case expecting no message waits only 1000 ms, since that wait can end only by timing
        // out. A case expecting a message allows 5000 ms.
        const auto shown = pumpUntil ([&alerts] { return alerts.dialog.getWindow() != nullptr; }, juce::String (c.why).isEmpty() ? 1000 : 5000);

        if (! c.missing)
        {
            // When the opener exists, it must have received exactly one argument: the donation
            // address.
            EXPECT_EQ (opener.recordedArguments(), juce::StringArray (address));
        }

        if (juce::String (c.why).isEmpty())
        {
            EXPECT_FALSE (shown) << "a message although the page opened";
            continue;
        }

        if (! shown)
        {
            ADD_FAILURE() << "no message in the window";
            continue;
        }

        auto* window = alerts.dialog.getWindow();
        EXPECT_EQ (window->getName(), "Donate");
        EXPECT_EQ (alerts.alert->messageLabel->getText(),
                   "The donation page could not be opened: " + juce::String (c.why) + ". Its address is:\n" + address);

        // Each message is saved as a picture in the artefacts folder, one file per case, named
        // after the case with spaces turned into dashes.
        const auto folder = juce::File (VELMORA_TEST_ARTEFACTS_DIR);
        folder.createDirectory();
        juce::FileOutputStream out (folder.getChildFile ("donate-" + juce::String (c.opener).replaceCharacter (' ', '-') + ".png"));
        // A JUCE FileOutputStream opens an existing file at its end. The stream is rewound and
        // truncated so the picture replaces an earlier run's instead of being appended to it.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (window->createComponentSnapshot (window->getLocalBounds()), out);

        // The message is dismissed and waited for, so the next case starts with no window open and
        // its own wait means something.
        alerts.dialog.dismiss();
        EXPECT_TRUE (pumpUntil ([&alerts] { return alerts.dialog.getWindow() == nullptr; }));
    }
}
