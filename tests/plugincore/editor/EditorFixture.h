#pragma once

#include "plugincore/editor/MainComponent.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "rui_components/SkinPictures.h"
#include "support/PumpUntil.h"
#include "support/StagedResources.h"

#include <gtest/gtest.h>

namespace editortest
{
/** What the product panel adds to the main component that these tests need:
    it listens to every bound slider and button, and paints the panel
    picture behind the controls (for screenshots). */
struct TestPanel : MainComponent,
                   juce::Slider::Listener,
                   juce::Button::Listener
{
    using MainComponent::MainComponent;

    void sliderValueChanged (juce::Slider*) override { ++sliderCalls; }
    void buttonClicked (juce::Button*) override { ++buttonCalls; }
    void resized() override { placeControls (getLocalBounds().toFloat()); }

    void paint (juce::Graphics& g) override
    {
        paintedAreas.push_back (g.getClipBounds());
        g.fillAll (juce::Colours::black);
        g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
    }

    int sliderCalls = 0;
    int buttonCalls = 0;
    /** The clip area of every paint of the panel itself. */
    std::vector<juce::Rectangle<int>> paintedAreas;
};

/** The panel picture of the staged resources, as the product panel loads it. */
inline juce::Image panelPicture()
{
    return SkinPictures::loadFile (SkinPictures::resolve ("Images/Background/background.png"));
}

/** The synth's processor over the build's staged resources, and a bound
    panel on it. Tests skip when the build staged no resources. */
struct EditorFixture : ::testing::Test
{
    void SetUp() override
    {
        if (! resources.available)
            GTEST_SKIP() << "no staged resources at " << resources.staged.getFullPathName();

        processor = createAnalogPluginProcessor();

        // The panel is bound to the initial sound: the start's default preset,
        // which would load at the first pass of the message loop, would move
        // switches and knobs under the tests.
        processor->pendingDefaultPresetName = {};
    }

    /** A new panel, bound as the product panel binds it. */
    std::unique_ptr<TestPanel> makePanel()
    {
        auto panel = std::make_unique<TestPanel> (*processor, panelPicture());
        panel->linkParamsWithAttachments();
        return panel;
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor->parametersById.at (id); }

    /** The value of `id` in its own range. */
    float valueOf (const juce::String& id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    testsupport::StagedResources resources { juce::File (VELMORA_TEST_RESOURCES_DIR) };
    std::unique_ptr<AnalogPluginProcessor> processor;
};

using testsupport::pumpUntil;
} // namespace editortest
