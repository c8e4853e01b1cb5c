#pragma once

#include "plugincore/editor/BaseGuiStates.h"
#include "plugincore/editor/GuiStateSwitch.h"
#include "plugincore/editor/HeaderComponent.h"
#include "plugincore/editor/MainCompView.h"
#include "plugincore/editor/MainComponent.h"
#include "plugincore/processor/MessageThreadPoll.h"
#include "plugincore/processor/PresetViews.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/browser/SaveComponent.h"
#include "preset_handling/store/Preset.h"
#include "rui_components/ClosingBound.h"
#include "rui_components/KRDialogWindowLookAndFeel.h"
#include "rui_components/PictureLoader.h"
#include "rui_components/StatusBar.h"
#include "rui_components/SynthBrowser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class KRPresetHandler;

namespace KRPluginCore
{
class AudioProcessorBase;

/** The product-independent part of the plug-in editor.

    The product's editor derives from it and hands it the product's main
    panel, which it owns. Around that panel it owns the editor's furniture:
    the main view, the header bar, the synth option list, the save dialog's
    content and window, the preset browser, the audio/MIDI settings panel
    (made by the header) and the half-black overlay that dims the panel while
    the sound is off. The product editor lays all of them out.

    `setGuiState` puts the whole editor into one of the five GUI states: the
    panel's mapping overlays and click behaviour, the mapping lists and the
    header's toggles follow. `showSavePresetDailog` opens the "Save New
    Preset" dialog.

    Everything runs on the message thread. */
class PluginEditorBase : public juce::AudioProcessorEditor,
                         public juce::ActionListener,
                         public PresetViews,
                         private juce::AsyncUpdater
{
    /** Bounds the close of every part this base holds, the main panel with
        its skinned controls among them: declared first, so it ends after
        all of them have gone. It starts in this base's destructor, after a
        derived editor's own members have gone: those are not bounded, so a
        derived editor keeps whatever waits for a background thread in the
        main panel (the synth editor's own members wait for none). */
    ClosingBound closeBound;

public:
    /** Takes ownership of `mainComponent`, builds the furniture, adds it and
        triggers one asynchronous update (see `handleAsyncUpdate`). */
    PluginEditorBase (AudioProcessorBase& processor, std::unique_ptr<MainComponent> mainComponent);

    /** Takes the keyboard focus from whatever part of the editor (or of its
        save dialog) holds it, closes an open save dialog, deletes the
        settings panel, then the members go, the main panel last. Waiting
        for the controls' picture loaders and, at the end, for picture
        decodes still running takes `closeTimeoutMs` at most in all (see
        ClosingBound), counted from here: a derived editor's destructor and
        members have run by then. */
    ~PluginEditorBase() override;

    /** The product returns its main view, whose `viewedComponent` is the main
        panel: how the panels reach the main panel. */
    virtual juce::Component* getMainViewComp() = 0;

    /** Empty here: the product editor turns GUI-state messages into
        `setGuiState`. */
    void actionListenerCallback (const juce::String& message) override;

    /** Called at the end of `handleAsyncUpdate`. Empty here. */
    virtual void onAsyncUpdate() {}

    /** Called after each application of a GUI state. Empty here. */
    virtual void onGuiStateChanged (const juce::Identifier& state);

    /** Inverts the preset store's change value, so that everything that
        shows the preset refreshes once the editor exists, then calls
        `onAsyncUpdate`. */
    void handleAsyncUpdate() override;

    /** Laid out by the product editor. */
    void resized() override {}

    /** Applies `state` (through `Default` first, unless it is `Default` or
        `MacroMasterMapping`) and stores it as the current state. A name that
        is none of the five acts like `Default`. */
    void setGuiState (const juce::Identifier& state);

    /** Opens the "Save New Preset" dialog, its fields filled from the current
        preset (a default record when the current index names none). A dialog
        still open is closed first. When the dialog closes, the preset strip's
        save and browse toggles go off. */
    void showSavePresetDailog() override;

    /** Shows the preset browser page, brought up to the current preset, or
        hides it; hiding also switches the preset strip's save and browse
        toggles off. */
    void showPresetBrowser (bool show) override;

    /** The most the close waits for background threads, in all. */
    static constexpr int closeTimeoutMs = PictureLoader::defaultStopTimeoutMs;

    /** The record the save dialog shows: the preset at the current global
        index, or a default record when the index lies outside the list. */
    static preset presetForSaveDialog (const KRPresetHandler& store);

    AudioProcessorBase& processor;
    std::unique_ptr<MainComponent> mainComponent;
    MidiHeaderComponent& midiPanel;
    MappingHeaderComponent& mappingPanel;
    MainCompView mainView;
    HeaderComponent header;
    StatusBar& statusBar;
    SynthBrowser synthBrowser;
    /** The audio/MIDI settings panel, a hidden child at first: null until the
        header's settings toggle makes it through its `makeSettingsPanel`. */
    std::unique_ptr<juce::Component> settingsPanel;
    /** The save dialog's content (shown in the dialog, not owned by it). It
        refreshes `presetBrowser` after a save. */
    SaveComponent saveComponent;
    /** The open save dialog; null while none is open. The window deletes
        itself when it is dismissed. */
    juce::Component::SafePointer<juce::DialogWindow> saveDialogWindow;
    KRDialogWindowLookAndFeel dialogLookAndFeel;
    /** The preset browser page, hidden at first. */
    PresetBrowser presetBrowser;
    /** Black at half opacity; dims the panel while the sound is off. */
    juce::Label soundOffOverlay;
    const int maxPanelHeight = 1100;
    const int maxEditorWidth = 2880;
    juce::Identifier currentGuiState { KRBaseGuiStates::Default };

private:
    /** The lists and header toggles that follow an applied state. */
    void stateApplied (const juce::Identifier& state);
    void closeSaveDialog();

    GuiStateSwitch guiStates;

    /** The editor's frames run the program's message-thread poll, which then
        costs no wake-up of its own while the editor is on the screen. */
    juce::SharedResourcePointer<MessageThreadPoll> handOverPoll;
    juce::VBlankAttachment pollWithFrames { this, [this] { handOverPoll->pollFromFrame(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditorBase)
};
} // namespace KRPluginCore
