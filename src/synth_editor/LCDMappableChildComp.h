#pragma once

#include "synth_editor/LCDDisplayChildComp.h"

#include <memory>

class ExtendedUIOverlayComp;

/** A display widget that the editor shell's mapping modes can pick (number
    and drop-down boxes): it owns a mapping overlay that covers it, registered
    with the process-wide `ExtendedCompMappingManager` and named after the
    widget's parameter. The overlay goes with the widget and leaves the
    registry as it goes, so closing an editor leaves no entry behind. */
class LCDMappableChildComp : public LCDDisplayChildComp
{
public:
    explicit LCDMappableChildComp (const juce::String& name);
    ~LCDMappableChildComp() override;

    /** With true, makes the overlay (once): a hidden child, registered. */
    void showOverlayComp (bool show) override;

    /** Names the overlay's parameter; nothing before the overlay exists. */
    void setParamName (juce::String name) override;

    void resized() override;

    std::unique_ptr<ExtendedUIOverlayComp> overlay;

protected:
    /** The widget's own control, which fills it. */
    virtual juce::Component& content() = 0;
};
