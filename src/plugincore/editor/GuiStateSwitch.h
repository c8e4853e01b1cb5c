#pragma once

#include "plugincore/editor/BaseGuiStates.h"

#include <functional>

class MainComponent;

namespace KRPluginCore
{
class AudioProcessorBase;
}

/** Puts the main panel into one of the five GUI states: the mode flags, the
    mapping overlays of the skinned controls and of the display-page widgets,
    and whether a click on a control assigns it rather than moves it.

    The editor owns one and adds what lies outside the panel (the mapping
    lists, the header toggles, its own hook) through `onStateApplied`.

    Every state other than `Default` and `MacroMasterMapping` is entered
    through `Default`, so entering one mapping mode always leaves the other.
    `MacroMasterMapping` changes nothing on the panel. A name that is none of
    the five acts like `Default` and is still stored. Message thread. */
class GuiStateSwitch
{
public:
    GuiStateSwitch (MainComponent& panel, KRPluginCore::AudioProcessorBase& processor);

    /** Applies `Default` first where needed, then `state`, calling
        `onStateApplied` after each application; then stores `state`. */
    void setGuiState (const juce::Identifier& state);

    const juce::Identifier& getCurrentState() const noexcept { return currentState; }

    /** Called after each state the switch applied to the panel. */
    std::function<void (const juce::Identifier& applied)> onStateApplied;

private:
    void apply (const juce::Identifier& state);
    void applyToWidgetOverlays (bool mapping);
    void applyToControls (const juce::Identifier& state);

    MainComponent& panel;
    KRPluginCore::AudioProcessorBase& processor;
    juce::Identifier currentState { KRBaseGuiStates::Default };
};
