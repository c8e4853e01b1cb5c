#pragma once

#include "DisplayTestSupport.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "synth_editor/VelmoraMainComponent.h"

#include <gtest/gtest.h>

namespace displaytest
{
/** The synth's processor over the staged skin, and the synth's main panel on
    it, laid out at `panelSize` with every picture loaded. The processor keeps
    its initial sound: the start's default preset (which would load at the
    first pass of the message loop) is cancelled. */
struct PanelFixture : ::testing::Test
{
    PanelFixture();
    ~PanelFixture() override;

    /** The first control bound to parameter `id` (throws when there is none). */
    ResizableImageComponent& control (const juce::String& id) const;

    /** The control with layout name `name`, or null. */
    ResizableImageComponent* controlNamed (const juce::String& name) const;

    /** A left-button press on `control`, as a player's click starts, and the
        message loop run until the panel has heard it. */
    void press (ResizableImageComponent& control);

    /** Sets `id` as a host would and lets the processor announce it. */
    void setParameter (const juce::String& id, float value);

    float value (const juce::String& id) const { return processor.getFloatValue (id); }

    /** The one page that shows, or null when none or several do. */
    LCDDisplayComp* visiblePage() const;

    static inline const juce::Rectangle<int> panelSize { 0, 0, 1600, 900 };

    ResourcesFixture resources;
    std::unique_ptr<AnalogPluginProcessor> owner;
    AnalogPluginProcessor& processor;
    std::unique_ptr<VelmoraMainComponent> panel;
};
} // namespace displaytest
