// The panel's reactions after construction: which page the display shows,
// the filter-mode and LFO-rate controls that follow their parameters, radio
// groups across controls, and presses in the mapping modes.

#include "synth_editor/VelmoraMainComponent.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "plugincore/editor/MappingMarks.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "rui_components/ResizableImageOverlayComp.h"
#include "synth_editor/LCDDisplayComp.h"

int VelmoraMainComponent::selectorIndexFor (float value, int selectorCount)
{
    if (selectorCount <= 0)
        return -1;

    if (value < 1.0f)
        return 0;

    // Compared as a float first: a huge value must not overflow the cast.
    return value >= (float) selectorCount ? selectorCount - 1 : (int) value - 1;
}

ResizableImageComponent* VelmoraMainComponent::selectorHolding (juce::Rectangle<int> bounds,
                                                                const std::vector<ResizableImageComponent*>& selectors)
{
    for (auto* selector : selectors)
        if (selector->getBounds().contains (bounds))
            return selector;

    return nullptr;
}

void VelmoraMainComponent::updateLCDCompUI()
{
    const auto index = selectorIndexFor (analogProcessor.getFloatValue ("1group_Selection"), (int) selectorButtons.size());

    if (index < 0)
        return;

    auto* selector = selectorButtons[(size_t) index];

    if (dynamic_cast<ResizableImageButtonComp*> (selector) != nullptr)
        showPageOf (selector);
}

void VelmoraMainComponent::showPageOf (ResizableImageComponent* selector)
{
    const auto found = pageForSelector.find (selector);
    auto* shown = found != pageForSelector.end() ? found->second : nullptr;

    // The page already in view is left alone: this runs on every MIDI block's
    // signal, and hiding and showing it again would repaint the display.
    for (auto& [section, page] : pages)
        if (page != shown)
            page->setVisible (false);

    if (shown != nullptr)
        shown->setVisible (true);
}

void VelmoraMainComponent::selectPageByPress (ResizableImageComponent& control)
{
    auto* selector = dynamic_cast<ResizableImageButtonComp*> (selectorHolding (control.getBounds(), selectorButtons));

    if (selector == nullptr)
        return;

    // Its attachment sets the section selector parameter.
    selector->innerButton.setToggleState (true, juce::sendNotification);
    showPageOf (selector);
}

void VelmoraMainComponent::updateFilterModeUI()
{
    const auto follow = [this] (const juce::String& modeId, const std::array<ResizableImageComponent*, 8>& buttons) {
        // Odd modes are the first slope of their kind, even ones the second;
        // -1 (no float parameter) counts as odd.
        const auto odd = ((int) analogProcessor.getFloatValue (modeId)) % 2 != 0;

        for (size_t i = 0; i + 1 < buttons.size(); i += 2)
        {
            if (buttons[i] == nullptr || buttons[i + 1] == nullptr)
                continue;

            buttons[i]->setVisible (odd);
            buttons[i + 1]->setVisible (! odd);
        }
    };

    follow ("Filter1 Mode", filter1ModeButtons);
    follow ("Filter2 Mode", filter2ModeButtons);
}

void VelmoraMainComponent::updateLfo1RateUI()
{
    updateLfoRateUI ("LFO1 Sync", "LFO1 Rate Free", "LFO1 Rate Sync", lfo1SyncButton);
}

void VelmoraMainComponent::updateLfo2RateUI()
{
    updateLfoRateUI ("LFO2 Sync", "LFO2 Rate Free", "LFO2 Rate Sync", lfo2SyncButton);
}

void VelmoraMainComponent::updateLfoRateUI (const juce::String& syncId, const juce::String& freeId,
                                            const juce::String& syncedId, juce::Button* syncButton)
{
    const auto free = sliderMap.find (freeId);
    const auto synced = sliderMap.find (syncedId);

    if (syncButton == nullptr || free == sliderMap.end() || synced == sliderMap.end())
        return;

    const auto isSynced = analogProcessor.getFloatValue (syncId) > 0.0f;

    // Both knobs are placed whether shown or not, so only a change of which
    // one shows calls for a new layout.
    if (synced->second->isVisible() == isSynced && free->second->isVisible() != isSynced)
        return;

    synced->second->setVisible (isSynced);
    free->second->setVisible (! isSynced);
    resized();
}

//==============================================================================
void VelmoraMainComponent::buttonClicked (juce::Button* button)
{
    // The buttons of one group live in different controls, so the framework's
    // own radio groups (siblings only) cannot keep them exclusive.
    if (const auto group = button->getRadioGroupId(); group > 0 && button->getToggleState())
    {
        if (const auto found = radioGroups.find (group); found != radioGroups.end() && found->second.contains (button))
            for (auto* other : found->second)
                if (other != button)
                    other->setToggleState (false, juce::sendNotification);
    }

    if (auto* parent = button->getParentComponent())
    {
        if (parent->getName().equalsIgnoreCase ("LFO1 Sync"))
            updateLfo1RateUI();
        else if (parent->getName().equalsIgnoreCase ("LFO2 Sync"))
            updateLfo2RateUI();
    }
}

void VelmoraMainComponent::valueChanged (juce::Value&)
{
    updateFilterModeUI();
    updateLCDCompUI();

    // A preset or a host may switch an LFO's sync without a click.
    updateLfo1RateUI();
    updateLfo2RateUI();

    // A controller that completed a learn, or a preset with mappings of its
    // own: an open mapping list shows them at once. Both signals refresh the
    // MIDI-learn list, since a preset replaces its entries as well.
    if (midiMappingMode)
        midiHeader.refreshPanel();

    if (macroMappingMode || macroHeaderMode)
        mappingHeader.refreshAfterEdit();
}

void VelmoraMainComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &midiHeader || source == &mappingHeader)
    {
        remarkControls();
        return;
    }

    auto* control = dynamic_cast<ResizableImageComponent*> (source);
    auto* overlay = dynamic_cast<ExtendedUIOverlayComp*> (source);

    if (midiMappingMode)
    {
        learnByPress (control, overlay);

        // The new learn target's row shows, selected, before its controller comes.
        midiHeader.refreshPanel();
    }

    if (macroMappingMode)
    {
        assignMacroByPress (control, overlay);
        endMacroAssignment();
    }

    if (control != nullptr)
        selectPageByPress (*control);
}

void VelmoraMainComponent::remarkControls()
{
    const auto both = { &allControls, &radioControls };

    for (const auto* list : both)
    {
        for (auto* control : *list)
        {
            control->midiMapped = control->macroMapped = false;

            if (auto* mark = dynamic_cast<ResizableImageOverlayComp*> (control->mappingOverlay))
                MappingMarks::markControlOverlay (*mark, false);
        }
    }

    for (const auto* list : both)
        for (auto* control : *list)
            initMaps (control);
}

void VelmoraMainComponent::endMacroAssignment()
{
    auto& dials = mappingHeader.macroComponent;

    // One press, one assignment: every Map button goes off, and the one that
    // was on tells the editor, which leaves the mapping mode. The list keeps
    // showing the macro that was chosen, with the new parameter in it.
    for (auto* button : dials.mapButtons)
        button->setToggleState (false, juce::sendNotification);

    dials.updateDialLabelNames();
    mappingHeader.refreshAfterEdit();
}

//==============================================================================
namespace
{
void markOverlay (ExtendedUIOverlayComp& overlay, bool assigned)
{
    overlay.assigned = assigned;
    MappingMarks::markWidgetOverlay (overlay, assigned);
}

void markMacroMapped (ResizableImageComponent& control, bool assigned)
{
    control.macroMapped = assigned;

    if (auto* overlay = dynamic_cast<ResizableImageOverlayComp*> (control.mappingOverlay))
        MappingMarks::markControlOverlay (*overlay, assigned);
}
} // namespace

int VelmoraMainComponent::selectedMacroIndex() const
{
    const auto found = std::find (macroMapFlags.begin(), macroMapFlags.end(), true);
    return found != macroMapFlags.end() ? (int) std::distance (macroMapFlags.begin(), found) : -1;
}

bool VelmoraMainComponent::isInAnyMacro (const juce::String& id) const
{
    const auto& groups = analogProcessor.macroMap.macroGroups;
    const auto holds = [&id] (const auto& group) {
        return std::find (group.parameters->begin(), group.parameters->end(), id) != group.parameters->end();
    };
    return std::any_of (groups.begin(), groups.end(), holds);
}

void VelmoraMainComponent::learnByPress (ResizableImageComponent* control, ExtendedUIOverlayComp* overlay)
{
    auto& midiMap = analogProcessor.midiMap;

    if (control != nullptr)
    {
        midiMap.addMidiVectorParams (control->getComponentID());
    }
    else if (overlay != nullptr)
    {
        midiMap.addMidiVectorParams (overlay->paramName);
        ExtendedCompMappingManager::getInstance().addCompToTheMappedList (overlay);
    }
}

/** Moves the pressed parameter into the selected macro, out of the macro that
    held it (a press on a parameter of the selected macro moves it to the end
    of that macro's list). Nothing changes while no macro is selected. */
void VelmoraMainComponent::moveToSelectedMacro (const juce::String& id, const juce::String& name)
{
    const auto selected = selectedMacroIndex();

    if (selected < 0)
        return;

    auto& macros = analogProcessor.macroMap;
    macros.isRemovedFromExistingTable (name, 0);

    if (! macros.isAlreadyExistInTable (id, selected))
        macros.setMacroGroup (id, name, true, macros.macroGroups[(size_t) selected]);
}

void VelmoraMainComponent::assignMacroByPress (ResizableImageComponent* control, ExtendedUIOverlayComp* overlay)
{
    if (overlay != nullptr)
    {
        const auto id = overlay->paramName;

        if (analogProcessor.isMacroMappable (id))
        {
            moveToSelectedMacro (id, id);
            markOverlay (*overlay, isInAnyMacro (id));
        }

        ExtendedCompMappingManager::getInstance().addCompToTheMappedList (overlay);
    }
    else if (control != nullptr)
    {
        const auto id = control->getComponentID();
        const auto name = control->getName();
        markMacroMapped (*control, false);

        if (analogProcessor.isMacroMappable (name))
        {
            moveToSelectedMacro (id, name);
            markMacroMapped (*control, isInAnyMacro (id));
        }
    }
}
