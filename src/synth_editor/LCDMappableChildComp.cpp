/*
 * Gives a display widget a mapping overlay made on demand. showOverlayComp creates it once,
 * setParamName names it after that, and resized keeps both the content and the overlay filling the
 * widget.
 */
#include "synth_editor/LCDMappableChildComp.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"

LCDMappableChildComp::LCDMappableChildComp (const juce::String& name) : LCDDisplayChildComp (name)
{
}

LCDMappableChildComp::~LCDMappableChildComp() = default;

void LCDMappableChildComp::showOverlayComp (bool show)
{
    // False, or an overlay that already exists, does nothing, so repeated calls never register a
    // second overlay.
    if (! show || overlay != nullptr)
        return;

    overlay = std::make_unique<ExtendedUIOverlayComp>();
    addChildComponent (*overlay);
    overlay->setBounds (getLocalBounds());
    ExtendedCompMappingManager::getInstance().addCompToTheList (overlay.get());
}

void LCDMappableChildComp::setParamName (juce::String name)
{
    if (overlay != nullptr)
        overlay->paramName = name;
}

void LCDMappableChildComp::resized()
{
    content().setBounds (getLocalBounds());
    if (overlay != nullptr)
        overlay->setBounds (getLocalBounds());
}
