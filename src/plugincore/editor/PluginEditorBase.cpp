#include "plugincore/editor/PluginEditorBase.h"

#include "plugincore/processor/AudioProcessorBase.h"
#include "preset_handling/store/Preset.h"
#include "rui_components/Palette.h"

namespace KRPluginCore
{
namespace states = KRBaseGuiStates;

PluginEditorBase::PluginEditorBase (AudioProcessorBase& p, std::unique_ptr<MainComponent> panel)
    : juce::AudioProcessorEditor (p),
      processor (p),
      mainComponent (std::move (panel)),
      midiPanel (mainComponent->midiHeader),
      mappingPanel (mainComponent->mappingHeader),
      mainView (p, mainComponent.get()),
      header (mainView, mappingPanel.macroComponent, mappingPanel, p, midiPanel),
      statusBar (mainComponent->statusBar),
      // The page is built after the form, which only keeps its address.
      saveComponent (&presetBrowser, p),
      presetBrowser ("PRESETS BROWSER", p),
      guiStates (*mainComponent, p)
{
    guiStates.onStateApplied = [this] (const juce::Identifier& state) { stateApplied (state); };

    addAndMakeVisible (mainView);
    addAndMakeVisible (header);
    addAndMakeVisible (mappingPanel);
    addAndMakeVisible (midiPanel);
    addAndMakeVisible (statusBar);
    addAndMakeVisible (soundOffOverlay);
    soundOffOverlay.setColour (juce::Label::backgroundColourId, palette::soundOffDim);
    addChildComponent (presetBrowser);
    addAndMakeVisible (synthBrowser);

    triggerAsyncUpdate();
}

PluginEditorBase::~PluginEditorBase()
{
    closeBound.start (closeTimeoutMs);

    // Nothing of the editor may hold the keyboard focus while its parts go.
    // A focused part deleted while the window shows hands the focus to its
    // parent, and when that parent is a list row the framework is itself
    // deleting (a preset table row whose star was pressed last), the row is
    // half gone: a pure virtual call, and the program aborts before the
    // settings are written.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent();
        focused != nullptr && (isParentOf (focused) || saveComponent.isParentOf (focused)))
        focused->giveAwayKeyboardFocus();

    cancelPendingUpdate();
    closeSaveDialog();
    settingsPanel.reset();
}

void PluginEditorBase::actionListenerCallback (const juce::String&) {}

void PluginEditorBase::onGuiStateChanged (const juce::Identifier&) {}

void PluginEditorBase::handleAsyncUpdate()
{
    processor.presetChangedValue = ! static_cast<bool> (processor.presetChangedValue.getValue());
    onAsyncUpdate();
}

void PluginEditorBase::setGuiState (const juce::Identifier& state)
{
    guiStates.setGuiState (state);
    currentGuiState = state;
}

void PluginEditorBase::stateApplied (const juce::Identifier& state)
{
    if (state != states::MacroMasterMapping)
    {
        if (state == states::MidiMapping)
            midiPanel.refreshPanel();
        else if (state == states::MacroMapping || state == states::MacroHeader)
            mappingPanel.refreshAfterEdit();

        header.midiLearnToggle.setToggleState (state == states::MidiMapping, juce::dontSendNotification);
        header.macroToggle.setToggleState (state == states::MacroMapping || state == states::MacroHeader,
                                           juce::dontSendNotification);
    }

    onGuiStateChanged (state);
}

preset PluginEditorBase::presetForSaveDialog (const KRPresetHandler& store)
{
    if (juce::isPositiveAndBelow (store.currentPresetIndex, store.allPresets.size()))
        return store.allPresets.getReference (store.currentPresetIndex);

    return {};
}

void PluginEditorBase::showSavePresetDailog()
{
    closeSaveDialog();

    saveComponent.fillFrom (presetForSaveDialog (processor));
    saveComponent.setSize (1000, 640);

    juce::DialogWindow::LaunchOptions options;
    options.content.setNonOwned (&saveComponent);
    options.dialogTitle = "Save New Preset";
    options.dialogBackgroundColour = palette::dialogBackground;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.componentToCentreAround = nullptr;

    auto* window = options.launchAsync();
    saveDialogWindow = window;
    window->setLookAndFeel (&dialogLookAndFeel);
    window->setTitleBarHeight (32);

    // The dialog may outlive this editor: its callback goes through a safe
    // pointer and touches nothing once the editor has gone.
    juce::Component::SafePointer<PluginEditorBase> editor (this);
    juce::Component::SafePointer<juce::DialogWindow> closing (window);

    auto onClosed = [editor, closing] (int) {
        // A window this editor deleted itself (closing for good, or for a
        // new dialog) is gone by now, and nothing more is to be done.
        auto* w = closing.getComponent();

        if (w == nullptr)
            return;

        w->setContentNonOwned (nullptr, false);
        w->setLookAndFeel (nullptr);

        if (auto* e = editor.getComponent())
        {
            e->saveDialogWindow = nullptr;
            e->header.switchOffSaveToggle();
            // "Save As" in the browser opens the dialog over it, and the
            // browser stays open after it: the browse toggle says so, or the
            // next press on it would only switch it on.
            e->header.showBrowserOpen (e->presetBrowser.isVisible());
        }
    };

    juce::ModalComponentManager::getInstance()->attachCallback (window, juce::ModalCallbackFunction::create (std::move (onClosed)));
}

void PluginEditorBase::closeSaveDialog()
{
    auto* window = saveDialogWindow.getComponent();

    if (window == nullptr)
        return;

    // The content and the look-and-feel belong to this editor: take them
    // back before the window goes.
    saveDialogWindow = nullptr;
    window->setContentNonOwned (nullptr, false);
    window->setLookAndFeel (nullptr);
    delete window;
}

void PluginEditorBase::showPresetBrowser (bool show)
{
    presetBrowser.setVisible (show);

    if (show)
        presetBrowser.updateUIAfterLoad();
    else
        header.switchOffSaveToggle();

    header.showBrowserOpen (show);
}
} // namespace KRPluginCore
