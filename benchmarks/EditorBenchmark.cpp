// What opening the editor costs once the processor's picture cache is warm:
// building the main panel (every layout control and overlay, the tooltip
// records) and binding it to the parameters, then one layout pass at the
// design size. Runs in a scratch home over the build's staged resources.

#include <benchmark/benchmark.h>

#include "plugincore/editor/MainComponent.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "rui_components/SkinPictures.h"
#include "support/StagedResources.h"
#include "support/TestSandbox.h"

namespace
{
struct WarmProcessor
{
    WarmProcessor()
    {
        // A first editor fills the picture cache; later editors start from it.
        MainComponent first (*processor, panelPicture());

        while (std::any_of (first.allControls.begin(), first.allControls.end(), [] (auto* c) { return c->isLoading(); }))
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    static juce::Image panelPicture()
    {
        return SkinPictures::loadFile (SkinPictures::resolve ("Images/Background/background.png"));
    }

    std::unique_ptr<AnalogPluginProcessor> processor = createAnalogPluginProcessor();
};

WarmProcessor* warm = nullptr;

void buildPanel (benchmark::State& state)
{
    auto& processor = *warm->processor;

    for (auto _ : state)
    {
        MainComponent panel (processor, WarmProcessor::panelPicture());
        panel.linkParamsWithAttachments();

        if (state.range (0) != 0)
            panel.placeControls (panel.getDesignArea());

        benchmark::DoNotOptimize (panel.allControls.size());
    }
}
BENCHMARK (buildPanel)->Arg (0)->Arg (1)->ArgNames ({ "placed" })->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    testsupport::TestSandbox sandbox;
    juce::ScopedJuceInitialiser_GUI juce;
    testsupport::StagedResources resources { juce::File (VELMORA_TEST_RESOURCES_DIR) };

    if (! resources.available)
        return 1;

    WarmProcessor warmProcessor;
    warm = &warmProcessor;

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
