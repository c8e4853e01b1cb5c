#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main view's scroll-bar look: a thin, faint rounded thumb and nothing
    else (no track, no buttons). */
class KRScrollBar : public juce::LookAndFeel_V4
{
public:
    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;

    /** Where the thumb is drawn: inset by one pixel on each side, across the
        bar's full thickness; sizes below 2 count as 2 before the inset. */
    static juce::Rectangle<float> thumbArea (int x, int y, int width, int height, bool isScrollbarVertical,
                                             int thumbStartPosition, int thumbSize);
};
