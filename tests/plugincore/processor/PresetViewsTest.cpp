/*
 * Checks that the processor's showPresetBrowser and showSavePresetDailog calls reach its active
 * editor in call order. The calls do nothing when there is no editor or after the editor is
 * deleted.
 */
#include <gtest/gtest.h>

#include "plugincore/processor/PresetViews.h"
#include "TestProcessor.h"

namespace
{
/** An editor that shows the preset library, recording what it is asked. */
struct ViewsEditor : juce::AudioProcessorEditor, KRPluginCore::PresetViews
{
    explicit ViewsEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (100, 100); }

    // Each request is stored as text, so the test can compare both content and order.
    void showPresetBrowser (bool show) override { asked.add (show ? "browser on" : "browser off"); }
    void showSavePresetDailog() override { asked.add ("save dialog"); }

    juce::StringArray asked;
};
} // namespace

TEST (PresetViews, TheStoresShowOperationsReachTheActiveEditorAndNothingWithoutOne)
{
    auto processor = processortest::makeTestProcessor ({ "A" });

    // Without an editor (or with one that shows no preset library) nothing happens.
    processor->showPresetBrowser (true);
    processor->showSavePresetDailog();

    // createEditorIfNeeded then builds a ViewsEditor.
    processor->makeEditor = [] (processortest::TestProcessor& p) { return new ViewsEditor (p); };
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    auto& views = dynamic_cast<ViewsEditor&> (*editor);

    processor->showPresetBrowser (true);
    processor->showSavePresetDailog();
    processor->showPresetBrowser (false);
    EXPECT_EQ (views.asked, juce::StringArray ({ "browser on", "save dialog", "browser off" }));

    // The processor is told before the editor is freed, so the last call must reach nothing.
    processor->editorBeingDeleted (editor.get());
    editor.reset();
    processor->showPresetBrowser (true);
}
