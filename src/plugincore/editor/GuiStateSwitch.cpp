/*
 * Carries a requested GUI state onto the main panel. setGuiState may pass through Default first,
 * and apply sets the panel's three mode flags from the state. The display-page overlays and the
 * skinned controls' overlays are then shown or hidden from those flags. Each application is
 * reported through onStateApplied before the next one runs.
 */
#include "plugincore/editor/GuiStateSwitch.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "plugincore/editor/MainComponent.h"
#include "plugincore/editor/MappingMarks.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/ResizableImageOverlayComp.h"

namespace states = KRBaseGuiStates;

GuiStateSwitch::GuiStateSwitch (MainComponent& p, KRPluginCore::AudioProcessorBase& proc)
    : panel (p),
      processor (proc)
{
}

void GuiStateSwitch::setGuiState (const juce::Identifier& state)
{
    const auto applyAndTell = [this] (const juce::Identifier& s) {
        apply (s);

        if (onStateApplied != nullptr)
            onStateApplied (s);
    };

    // Passing through Default matters because the mapping pass skips controls that cannot be
    // mapped in the new mode. Going from MidiMapping to MacroMapping, a control that is only
    // MIDI-mappable would keep its visible overlay; the Default pass hides it first.
    if (state != states::Default && state != states::MacroMasterMapping)
        applyAndTell (states::Default);

    applyAndTell (state);
    currentState = state;
}

void GuiStateSwitch::apply (const juce::Identifier& state)
{
    // Flags, overlays and controls stay as they are, yet setGuiState still reports and stores this
    // state.
    if (state == states::MacroMasterMapping)
        return;

    if (state == states::MidiMapping || state == states::MacroMapping)
    {
        (state == states::MidiMapping ? panel.midiMappingMode : panel.macroMappingMode) = true;
        panel.macroHeaderMode = false;
    }
    else
    {
        panel.midiMappingMode = panel.macroMappingMode = false;
        panel.macroHeaderMode = state == states::MacroHeader;
    }

    applyToWidgetOverlays (panel.midiMappingMode || panel.macroMappingMode);
    applyToControls (state);
}

void GuiStateSwitch::applyToWidgetOverlays (bool mapping)
{
    // getInstance creates the registry here if no overlay was ever registered; the list is then
    // empty.
    for (auto* overlay : ExtendedCompMappingManager::getInstance().overlayList)
    {
        overlay->setVisible (mapping);

        if (mapping)
        {
            MappingMarks::markWidgetOverlay (*overlay, false);
        }
        else
        {
            // Back to state 0 and click-through, so that when shown again by a later mode the
            // overlay starts inactive until marked.
            overlay->mappingState = 0;
            overlay->setInterceptsMouseClicks (false, false);
            overlay->repaint();
        }
    }
}

void GuiStateSwitch::applyToControls (const juce::Identifier& state)
{
    const auto midi = panel.midiMappingMode;
    const auto macro = panel.macroMappingMode;

    for (auto* control : panel.allControls)
    {
        auto* overlay = dynamic_cast<ResizableImageOverlayComp*> (control->mappingOverlay);

        if (overlay == nullptr)
            continue;

        // Outside the mapping modes each overlay is hidden and its mark reset from the MIDI
        // assignment; the fader goes back to jumping to the click position.
        if (! midi && ! macro)
        {
            MappingMarks::markControlOverlay (*overlay, control->midiMapped);
            overlay->setVisible (false);
            control->getOwnedFader()->setSliderSnapsToMousePosition (true);
            continue;
        }

        // The binding named every control after its parameter identifier.
        const auto name = control->getName();

        // Skipped controls are untouched here, which leaves the overlay hidden by the preceding
        // Default pass.
        if ((macro && ! processor.isMacroMappable (name)) || (midi && ! processor.isMidiMappable (name)))
            continue;

        // MacroMapping marks by macroMapped; MidiMapping marks by midiMapped.
        MappingMarks::markControlOverlay (*overlay, state == states::MacroMapping ? control->macroMapped
                                                                                  : control->midiMapped);
        overlay->setVisible (true);

        // A click meant to pick the control must not make its value jump.
        control->getOwnedFader()->setSliderSnapsToMousePosition (false);
    }
}
