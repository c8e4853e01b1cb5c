/*
 * Keeps one shared registry of display-page overlays behind a static pointer. getInstance makes it
 * on demand, and overlays register through their change-broadcaster side and leave it when
 * destroyed. deleteInstanceIfUnused frees it once the registered count is zero. The count follows
 * the length of overlayList only; mappedList never changes it.
 */
#include "plugincore/editor/ExtendedCompMappingManager.h"

#include "plugincore/editor/ExtendedUIOverlayComp.h"

ExtendedCompMappingManager* ExtendedCompMappingManager::_pInstancePtr = nullptr;
int ExtendedCompMappingManager::_referenceCount = 0;

ExtendedCompMappingManager::~ExtendedCompMappingManager()
{
    // Only the live instance clears the statics, so after deleteInstanceIfUnused
    // getInstanceIfExists returns null and a later getInstance starts afresh with a count of zero.
    if (_pInstancePtr == this)
    {
        _pInstancePtr = nullptr;
        _referenceCount = 0;
    }
}

ExtendedCompMappingManager& ExtendedCompMappingManager::getInstance()
{
    if (_pInstancePtr == nullptr)
        _pInstancePtr = new ExtendedCompMappingManager();

    return *_pInstancePtr;
}

void ExtendedCompMappingManager::deleteInstanceIfUnused()
{
    if (_pInstancePtr != nullptr && _referenceCount == 0)
        delete _pInstancePtr;
}

void ExtendedCompMappingManager::addCompToTheList (juce::ChangeBroadcaster* broadcaster)
{
    // The count is resynced only when the overlay was newly added, so a second registration of the
    // same overlay leaves it unchanged.
    if (auto* overlay = dynamic_cast<ExtendedUIOverlayComp*> (broadcaster))
        if (overlayList.addIfNotAlreadyThere (overlay))
            _referenceCount = overlayList.size();
}

void ExtendedCompMappingManager::addCompToTheMappedList (juce::ChangeBroadcaster* broadcaster)
{
    if (auto* overlay = dynamic_cast<ExtendedUIOverlayComp*> (broadcaster))
        mappedList.addIfNotAlreadyThere (overlay);
}

void ExtendedCompMappingManager::removeComp (ExtendedUIOverlayComp* overlay)
{
    mappedList.removeAllInstancesOf (overlay);
    overlayList.removeAllInstancesOf (overlay);
    _referenceCount = overlayList.size();
}
