#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Base of every widget on a display page.

    A widget knows its rectangle in the page's design space (`designBounds`,
    set by the page before the first layout) and scales itself into the page
    when the page lays out. Number and drop-down boxes override the two
    mapping hooks so the editor shell's mapping modes can pick them.

    Message thread only. */
class LCDDisplayChildComp : public juce::Component
{
public:
    explicit LCDDisplayChildComp (const juce::String& name);

    /** Bounds := `designBounds` scaled by (scaleX, scaleY), each product
        truncated towards zero. The offsets are not applied: the page's own
        origin is the design origin. */
    virtual void setFloatBounds (float offsetX, float offsetY, float scaleX, float scaleY);

    /** With true, gives the widget a mapping overlay (widgets that can be
        mapped); nothing otherwise. */
    virtual void showOverlayComp (bool show);

    /** Names the parameter the overlay stands for; nothing without an overlay. */
    virtual void setParamName (juce::String name);

    const juce::String paramName;
    juce::Rectangle<int> designBounds;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDDisplayChildComp)
};
