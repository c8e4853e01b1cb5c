/*
 * Wraps a content component in a viewport that scrolls only vertically, draws its scroll bar with
 * its own look, and is sized by the editor's layout.
 */
#include "plugincore/editor/MainCompView.h"

MainCompView::MainCompView (KRPluginCore::AudioProcessorBase& p, juce::Component* content)
    : processor (p),
      viewport (juce::String()),
      viewedComponent (content)
{
    if (content != nullptr)
        addAndMakeVisible (content);

    addAndMakeVisible (viewport);
    viewport.setViewedComponent (content, false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setLookAndFeel (&scrollBarLookAndFeel);
}

MainCompView::~MainCompView()
{
    // Members are destroyed in reverse order, so the look-and-feel dies before the viewport; the
    // viewport must let go of it first.
    viewport.setLookAndFeel (nullptr);
}

void MainCompView::resized()
{
    if (viewedComponent != nullptr)
        viewedComponent->setSize ((int) contentWidth, (int) contentHeight);

    viewport.setBoundsRelative (0.0f, 0.0f, viewWidthFraction, viewHeightFraction);
}
