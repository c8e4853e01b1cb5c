#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ExtendedUIOverlayComp;

/** The process-wide registry of the display-page mapping overlays, so that the
    GUI-state switch can show or hide them all at once and the mapping panels
    can find them by parameter.

    `overlayList` holds every registered overlay in registration order;
    `mappedList` the overlays whose widgets were picked as mapping targets.
    Neither owns its overlays, and neither ever holds an entry twice or a null
    entry. An overlay takes itself out of both lists when it is destroyed, so
    closing an editor and opening a new one leaves no dangling entry.

    The instance is made by its first user (`getInstance`) and deleted by the
    main panel as it goes, once no overlay is registered
    (`deleteInstanceIfUnused`); an overlay's owner need not count anything.
    Message thread only; the static members are not locked. */
class ExtendedCompMappingManager : public juce::Component,
                                   public juce::ChangeBroadcaster
{
public:
    ~ExtendedCompMappingManager() override;

    /** The instance, made on first use. */
    static ExtendedCompMappingManager& getInstance();

    /** The instance, or null when none has been made (or it was deleted). */
    static ExtendedCompMappingManager* getInstanceIfExists() noexcept { return _pInstancePtr; }

    /** Deletes the instance when no overlay is registered any more. */
    static void deleteInstanceIfUnused();

    /** Registers the overlay whose change-broadcaster part `overlay` is. A
        broadcaster that is not part of an overlay, and an overlay already
        registered, are ignored. */
    void addCompToTheList (juce::ChangeBroadcaster* overlay);

    /** Adds a registered or unregistered overlay to the picked targets, with
        the same conversion and the same refusals as `addCompToTheList`. */
    void addCompToTheMappedList (juce::ChangeBroadcaster* overlay);

    /** Takes `overlay` out of both lists; called by the overlay as it goes. */
    void removeComp (ExtendedUIOverlayComp* overlay);

    juce::Array<ExtendedUIOverlayComp*> mappedList;
    juce::Array<ExtendedUIOverlayComp*> overlayList;

    static ExtendedCompMappingManager* _pInstancePtr;

    /** Registered overlays still alive: the length of `overlayList`. */
    static int _referenceCount;

private:
    ExtendedCompMappingManager() = default;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtendedCompMappingManager)
};
