#pragma once

#include "DisplayTestSupport.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "synth_editor/LCDDisplayComp.h"

#include <gtest/gtest.h>

namespace displaytest
{
/** The main panel's canvas, which is every page's design space, and the
    display's place on it. */
inline const juce::Rectangle<float> canvas { 0.0f, 0.0f, 1437.0f, 619.0f };
inline const juce::Rectangle<float> displayOnCanvas { 117.0f, 157.0f, 1100.0f, 186.0f };

/** The synth's processor as the factory makes it, with the staged skin as its
    resources; pages made by the tests live shorter than it. */
struct PageFixture : ::testing::Test
{
    /** The pages (the derived fixtures' too) are gone by now: the overlay
        registry goes with them, as it goes with the main panel in the program. */
    ~PageFixture() override;

    /** Lays `page` out as the main panel does with the canvas shown at
        `scale` (1 for the design size). */
    static void layOut (LCDDisplayComp& page, float scale);

    /** Sets parameter `id` to `value` (in its own range) as a host would, and
        lets the parameter state follow, so the pages hear of it. */
    void setParameter (const juce::String& id, float value);

    float value (const juce::String& id) const { return processor.getFloatValue (id); }

    /** The value the engine plays for parameter `id`, in its own units. */
    float engineValue (const juce::String& id) const;

    /** Runs the message loop until `id` reads `expected` (asynchronous writes
        of the pages); false when it never does. */
    bool waitForParameter (const juce::String& id, float expected);

    ResourcesFixture resources;
    std::unique_ptr<AnalogPluginProcessor> owner = createAnalogPluginProcessor();
    AnalogPluginProcessor& processor = *owner;
};

/** Every widget of `page` of type `Widget`, in the page's order. */
template <typename Widget>
std::vector<Widget*> widgetsOf (LCDDisplayComp& page)
{
    std::vector<Widget*> found;
    for (auto& child : page.childComps)
        if (auto* widget = dynamic_cast<Widget*> (child.get()))
            found.push_back (widget);
    return found;
}

/** The widget of type `Widget` at design rectangle `bounds`, or null. */
template <typename Widget>
Widget* widgetAt (LCDDisplayComp& page, juce::Rectangle<int> bounds)
{
    for (auto* widget : widgetsOf<Widget> (page))
        if (widget->designBounds == bounds && widget->isVisible())
            return widget;
    return nullptr;
}

/** The page the main panel files under `name` ("Amp1", "Filter2", "Osc1",
    "LFO1", "Master", ...), built on `processor`. */
std::unique_ptr<LCDDisplayComp> makePage (const juce::String& name, AnalogPluginProcessor& processor);

/** Picks the item with `id` in a drop-down box as a player does. */
void pick (juce::ComboBox& box, int id);
}
