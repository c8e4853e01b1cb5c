#pragma once

#include "EditorFixture.h"

#include "plugincore/editor/GuiMessages.h"
#include "plugincore/editor/PluginEditorBase.h"

namespace editortest
{
/** What the product editor adds to the editor base that these tests need:
    GUI-state messages turned into states (as the product does), and a
    layout that puts the header on top, an open mapping panel below it, the
    main view under that and the status bar at the bottom. */
struct TestEditor : KRPluginCore::PluginEditorBase
{
    TestEditor (AnalogPluginProcessor& p, std::unique_ptr<MainComponent> panel)
        : PluginEditorBase (p, std::move (panel))
    {
        header.addActionListener (this);
        setSize (1200, 700);
    }

    ~TestEditor() override { header.removeActionListener (this); }

    juce::Component* getMainViewComp() override { return &mainView; }

    void actionListenerCallback (const juce::String& message) override
    {
        received.add (message);

        if (const auto state = KRGuiMessages::stateFromMessage (message))
        {
            setGuiState (*state);
            processor.midiMap.learnArmed = *state == KRBaseGuiStates::MidiMapping;
            resized();
        }
    }

    void resized() override
    {
        const auto w = getWidth(), h = getHeight();
        const auto panelHeight = juce::roundToInt (h * 0.18);
        const auto macro = currentGuiState == KRBaseGuiStates::MacroMapping || currentGuiState == KRBaseGuiStates::MacroHeader
                        || currentGuiState == KRBaseGuiStates::MacroMasterMapping;
        const auto midi = currentGuiState == KRBaseGuiStates::MidiMapping;

        header.setBounds (0, 0, w, 40);
        mappingPanel.setBounds (0, 40, w, macro ? panelHeight : 0);
        midiPanel.setBounds (0, 40, w, midi ? panelHeight : 0);

        const auto top = 40 + (macro || midi ? panelHeight : 0);
        mainView.contentWidth = (float) w;
        mainView.contentHeight = (float) (h - top - 35);
        mainView.setBounds (0, top, w, h - top - 35);
        mainView.resized();
        statusBar.setBounds (0, h - 35, w, 35);
        soundOffOverlay.setBounds (header.soundOffToggle.getToggleState() ? juce::Rectangle<int> (-w, 0, w, h)
                                                                          : juce::Rectangle<int> (0, 40, w, h - 40));
        synthBrowser.setBounds (0, 40, 0, h - 40);
        presetBrowser.setBounds (0, 41, w, (int) (h * 0.7 - 40));

        if (settingsPanel != nullptr)
            settingsPanel->setBounds ((int) (w - 0.4 * w), 40, (int) (0.4 * w), h - 40);
    }

    juce::StringArray received;
};

/** The synth's processor with an editor on it (made as the processor makes
    its own: registered as the active editor). */
struct ShellEditorFixture : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();

        if (processor == nullptr)
            return;

        editor = std::make_unique<TestEditor> (*processor, makePanel());
    }

    void TearDown() override { editor.reset(); }

    /** Lets the message loop deliver what is pending (action and change
        messages, asynchronous clicks). */
    static void deliverAll() { ASSERT_TRUE (testsupport::deliverPending()); }

    MainComponent& panel() { return *editor->mainComponent; }

    std::unique_ptr<TestEditor> editor;
};
} // namespace editortest
