// What opening the editor costs once the processor's picture cache is warm:
// building the main panel (every layout control and overlay, the tooltip
// records) and binding it to the parameters, then one layout pass at the
// size the editor has on a 1920-pixel screen; and the whole editor window as the processor makes it again
// (header, panels, browser, main panel), laid out and painted once, at the
// size it opens with on a 1920-pixel screen. Runs in a scratch home over the
// build's staged resources.

#include <benchmark/benchmark.h>

#include "plugincore/editor/MainComponent.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "rui_components/SkinPictures.h"
#include "synth_editor/EditorSizeRule.h"
#include "synth_editor/PluginEditor.h"
#include "synth_editor/VelmoraMainComponent.h"

#include "GuiBenchmarkMain.h"

namespace
{
struct WarmProcessor
{
    WarmProcessor()
    {
        // A first editor fills the picture cache with what it shows at the
        // size the benchmarks use; later editors start from it.
        processor->splashPending = false;
        const auto size = EditorSizeRule::initialSize (0.0f, 0.0f, 1920);
        processor->editorWidth = (float) size.x;
        processor->editorHeight = (float) size.y;
        std::unique_ptr<juce::AudioProcessorEditor> first (processor->createEditorIfNeeded());
        auto& panel = *dynamic_cast<VelmoraAudioProcessorEditor&> (*first).mainComponent;

        while (panel.isStillLoading())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        processor->editorBeingDeleted (first.get());
    }

    static juce::Image panelPicture()
    {
        return SkinPictures::loadFile (SkinPictures::resolve ("Images/Background/background.png"));
    }

    std::unique_ptr<AnalogPluginProcessor> processor = createAnalogPluginProcessor ([] (AnalogPluginProcessor& p) {
        return std::make_unique<VelmoraAudioProcessorEditor> (p);
    });
};

WarmProcessor* warm = nullptr;

void buildPanel (benchmark::State& state)
{
    auto& processor = *warm->processor;

    for (auto _ : state)
    {
        MainComponent panel (processor, WarmProcessor::panelPicture());
        panel.linkParamsWithAttachments();

        // At the editor's size on a 1920-pixel screen, whose pictures the
        // warm processor holds.
        if (state.range (0) != 0)
        {
            const auto size = EditorSizeRule::initialSize (0.0f, 0.0f, 1920);
            panel.placeControls ({ 0.05f * (float) size.x, 0.1f * (float) size.y, 0.9f * (float) size.x, 0.8f * (float) size.y });
        }

        benchmark::DoNotOptimize (panel.allControls.size());
    }
}
BENCHMARK (buildPanel)->Arg (0)->Arg (1)->ArgNames ({ "placed" })->Unit (benchmark::kMillisecond);

void reopenEditor (benchmark::State& state)
{
    auto& processor = *warm->processor;
    processor.splashPending = false;
    const auto size = EditorSizeRule::initialSize (0.0f, 0.0f, 1920);
    processor.editorWidth = (float) size.x;
    processor.editorHeight = (float) size.y;

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        juce::Image shown (juce::Image::RGB, editor->getWidth(), editor->getHeight(), false);
        juce::Graphics g (shown);
        editor->paintEntireComponent (g, true);

        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
}
BENCHMARK (reopenEditor)->Unit (benchmark::kMillisecond)->MinTime (3.0);

// Switching an LFO between free and synced rates in an open editor: the
// panel shows the other rate knob and lays itself out again.
void switchLfoSync (benchmark::State& state)
{
    auto& processor = *warm->processor;
    processor.splashPending = false;
    std::unique_ptr<VelmoraAudioProcessorEditor> editor (dynamic_cast<VelmoraAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    auto* panel = dynamic_cast<VelmoraMainComponent*> (editor->mainComponent.get());
    auto* sync = processor.valueTreeState->getParameter ("LFO1 Sync");

    for (auto _ : state)
    {
        sync->setValueNotifyingHost (sync->getValue() > 0.5f ? 0.0f : 1.0f);
        panel->updateLfo1RateUI();
    }

    processor.editorBeingDeleted (editor.get());
}
BENCHMARK (switchLfoSync)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    return benchmarksupport::runGuiBenchmarks (argc, argv, [] (auto run) {
        WarmProcessor warmProcessor;
        warm = &warmProcessor;
        run();
    });
}
