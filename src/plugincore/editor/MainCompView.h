#pragma once

#include "plugincore/editor/KRScrollBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace KRPluginCore
{
class AudioProcessorBase;
}

/** The editor's main view: a viewport around the main panel, scrolling it
    vertically when the panel is taller than the view (never horizontally),
    with a thin scroll bar.

    The product editor's layout sets the content size and the two view
    fractions and then calls resized(); the panels reach the main panel
    through `viewedComponent`. Message thread only. */
class MainCompView : public juce::Component
{
public:
    /** Shows `content` (not owned; may be null) in the viewport. */
    MainCompView (KRPluginCore::AudioProcessorBase& processor, juce::Component* content);
    ~MainCompView() override;

    /** The content keeps its position and takes (contentWidth, contentHeight),
        truncated; the viewport takes the view fractions of this view's size
        (of the monitor area while the view has no parent), rounded. */
    void resized() override;

    KRPluginCore::AudioProcessorBase& processor;
    juce::Viewport viewport;
    juce::Component* viewedComponent = nullptr;
    KRScrollBar scrollBarLookAndFeel;
    float contentWidth = 0.0f;
    float contentHeight = 0.0f;
    float viewWidthFraction = 1.0f;
    float viewHeightFraction = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainCompView)
};
