#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "standalone_plugin/DecoratorConstrainer.h"
#include "standalone_plugin/KRStandalonePluginHolder.h"
#include "standalone_plugin/KRStandaloneWindowLookAndFeel.h"
#include "standalone_plugin/MainContentComponent.h"
#include "standalone_plugin/StartPosition.h"

#include <memory>
#include <optional>

/** The program's only top-level window. It creates and owns the host object,
    shows the processor's editor through its content component, sizes itself to
    the editor and lets the editor's size limits govern every resize. Its title
    bar, frame and buttons are its own (`KRStandaloneWindowLookAndFeel`).

    Its position is restored from "windowX"/"windowY" at start-up (or it is
    centred), kept wholly on its display with its frame, and stored when it
    is deleted, with the bounds the maximise
    button gives back when it was maximised then. A window that starts
    filling its display without those bounds (or with bounds as large as
    maximised) counts as maximised too, and the button gives back the
    editor's default size, centred; the button never keeps bounds as large
    as maximised to give back. The close button saves the processor state
    and ends the message loop; the maximise button toggles between the
    window's own bounds and its display's user area.

    Message thread only. Needs a display: it is put on the desktop at once.
*/
class KRStandaloneFilterWindow : public juce::DocumentWindow
{
public:
    using MainContentComponent = standalone::MainContentComponent;
    using DecoratorConstrainer = standalone::DecoratorConstrainer;
    using PluginInOuts = KRStandalonePluginHolder::PluginInOuts;

    /** Builds the window (not yet visible), the host object with `settings`
        (not owned unless `takeOwnershipOfSettings`), the content, and places
        the window. */
    KRStandaloneFilterWindow (const juce::String& title,
                              juce::Colour backgroundColour,
                              juce::PropertySet* settings,
                              bool takeOwnershipOfSettings,
                              const juce::String& preferredDefaultDeviceName = {},
                              const juce::Array<PluginInOuts>& channelConfigurations = {},
                              KRStandalonePluginHolder::Services services = {});

    /** Stores the position, disconnects the processor, deletes the content
        (and the editor) and then the host object. */
    ~KRStandaloneFilterWindow() override;

    void closeButtonPressed() override;
    void maximiseButtonPressed() override;

    /** Asks the window manager to iconify the window. On a bare X server
        nothing could give the window back, so it stays where it is (see
        platform/WindowChrome.h). */
    void minimiseButtonPressed() override;

    /** Keeps the title-bar buttons working while the window is not the active
        one (the framework would switch them off until it is). */
    void activeWindowStatusChanged() override;

    /** The host object; stays owned by the window. */
    virtual KRStandalonePluginHolder* getPluginHolder() { return pluginHolder.get(); }

private:
    void placeAtStartPosition();
    void restoreMaximisedState();

    /** The window's size around the editor's default size, when the editor
        tells it (see `KRPluginCore::EditorDefaultSize`). */
    std::optional<juce::Point<int>> defaultWindowSize();

    /** The size the window takes for a requested one: what its constrainer
        (the editor's limits) makes of it. */
    standalone::SizeTaken sizeTaken();

    // Made before and destroyed after everything that may draw through it.
    KRStandaloneWindowLookAndFeel lookAndFeel;
    std::unique_ptr<KRStandalonePluginHolder> pluginHolder;
    bool isMaximised = false;
    juce::Rectangle<int> boundsBeforeMaximise;
    DecoratorConstrainer decoratorConstrainer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRStandaloneFilterWindow)
};
