/*
 * Draws and relays the mapping overlay of one display-page widget. The mapping modes set
 * mappingState and click interception, and paint turns that number into a frame. A click, or any
 * change the overlay hears, goes out as a change message of its own.
 */
#include "plugincore/editor/ExtendedUIOverlayComp.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "rui_components/Palette.h"

ExtendedUIOverlayComp::ExtendedUIOverlayComp()
    : glowEffect (std::make_unique<juce::GlowEffect>())
{
    glowEffect->setGlowProperties (1.5f, palette::mappingMark);
    setInterceptsMouseClicks (false, false);
}

ExtendedUIOverlayComp::~ExtendedUIOverlayComp()
{
    // getInstanceIfExists rather than getInstance, so destroying an overlay after the registry was
    // deleted does not make a new registry.
    if (auto* manager = ExtendedCompMappingManager::getInstanceIfExists())
        manager->removeComp (this);

    // The glow member is freed before the Component base is destroyed, so the effect is cleared
    // here first.
    setComponentEffect (nullptr);
}

void ExtendedUIOverlayComp::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    sendChangeMessage();
}

void ExtendedUIOverlayComp::paint (juce::Graphics& g)
{
    if (mappingState <= 0)
        return;

    const auto area = getLocalBounds().toFloat();
    g.setColour (palette::mappingMarkFill);
    g.fillRect (area);
    g.setColour (palette::mappingMark);
    // State 1 gives a 1-pixel outline and state 3 a 2-pixel one; a negative state drew nothing
    // above.
    g.drawRect (area, mappingState == 1 ? 1.0f : 2.0f);
}

void ExtendedUIOverlayComp::visibilityChanged()
{
    auto* widget = getParentComponent();

    if (isVisible() && widget != nullptr && widget->hasKeyboardFocus (true))
        getCurrentlyFocusedComponent()->giveAwayKeyboardFocus();
}

void ExtendedUIOverlayComp::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sendChangeMessage();
}
