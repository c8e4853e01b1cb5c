#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The mapping overlay of a small display-page widget (a number box or a
    combo box): a translucent frame over the widget that stays hidden outside
    the mapping modes, catches the click that picks the widget as a mapping
    target and shows whether the widget's parameter is assigned.

    The widget's owner adds it as a hidden child, sets its bounds and
    `paramName`, and registers it with the `ExtendedCompMappingManager`; the
    GUI-state switch shows and hides every registered overlay at once. An
    overlay leaves the registry by itself when it is destroyed, so a registry
    entry never outlives its overlay. Message thread only. */
class ExtendedUIOverlayComp : public juce::Component,
                              public juce::ChangeListener,
                              public juce::ChangeBroadcaster
{
public:
    /** Inactive (`mappingState` 0), unassigned, glow made but not installed,
        and deaf to mouse clicks until a mapping mode lets it take them. */
    ExtendedUIOverlayComp();
    ~ExtendedUIOverlayComp() override;

    /** A release of any button but the right one sends a change message
        (asynchronous): the listeners learn that this widget was picked. */
    void mouseUp (const juce::MouseEvent& e) override;

    /** Nothing while inactive; else a translucent fill and an outline that is
        thicker once the widget is assigned (`mappingState` 2 or more). */
    void paint (juce::Graphics& g) override;

    /** Passes any change message on as its own. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Shown, it takes the keys from the widget it covers: the widget's own
        mark of them (a number box's frame) would be under it. */
    void visibilityChanged() override;

    /** 0 inactive (draws nothing), 1 mapping mode and not assigned,
        2 and above assigned. */
    int mappingState = 0;

    /** The identifier of the parameter behind the widget; set by its owner. */
    juce::String paramName;

    /** Whether the widget's parameter is assigned in the current mapping;
        kept by the mapping panels and the product panel. */
    bool assigned = false;

    /** Installed as the component effect by the owner while assigned. */
    std::unique_ptr<juce::GlowEffect> glowEffect;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtendedUIOverlayComp)
};
