// What the preset browser costs with a large library: opening the page (shown,
// brought to the current preset, painted once), one keystroke in its search
// box (suggestions found, page painted) and "Show Results" listing every
// preset (table filled, page painted). The library is the factory presets plus
// user presets in eight banks, up to the size given (1000, 2000 or 4000
// presets), scanned by the real processor in a scratch home over the build's
// staged resources. A library is built when a run asks for another size.
//   cmake --build <build> --target browser_benchmark && <build>/benchmarks/browser_benchmark

#include <benchmark/benchmark.h>

#include "platform/LinuxFolders.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/store/PresetVocabularies.h"

#include "GuiBenchmarkMain.h"

namespace
{
juce::File userPresetsFolder()
{
    return platform::userLibraryFolder().getChildFile ("Audio/Presets/Halvorn/Velmora/Resources/Presets");
}

/** Option `i` of a "|"-separated vocabulary, cycling. */
juce::String pick (const juce::String& vocabulary, int i)
{
    auto options = juce::StringArray::fromTokens (vocabulary, "|", {});
    options.removeEmptyStrings();
    return options[i % options.size()];
}

/** Replaces the user library with enough presets to make `total` with the
    factory ones, spread over eight banks, each with a type, two genres, a
    style and a characteristic. */
void writeUserLibrary (int total, int factoryCount)
{
    const auto folder = userPresetsFolder();
    folder.deleteRecursively();
    const juce::StringArray types { "Bass", "Pad", "Lead", "Keys", "Strings", "Organ", "Vocal", "Sequence" };

    for (int i = 0; i < total - factoryCount; ++i)
    {
        juce::XmlElement root ("VelmoraAU");
        auto* info = root.createNewChildElement ("Info");
        info->setAttribute ("Category", "User");
        info->setAttribute ("Types", types[i % types.size()]);
        info->setAttribute ("Genres", pick (kstrPresetStylesGenres, i) + "|" + pick (kstrPresetStylesGenres, i * 7 + 3) + "|");
        info->setAttribute ("Styles", pick (kstrPresetStyles, i) + "|");
        info->setAttribute ("Characteristics", pick (kstrPresetStylesCharacteristics, i) + "|");
        info->setAttribute ("Designer", i % 3 == 0 ? "Halvorn" : "Guest " + juce::String (i % 5));
        info->setAttribute ("Description", "Preset number " + juce::String (i));
        root.createNewChildElement ("EngineData");

        const auto bank = i % 8 == 0 ? juce::String ("User") : "Bank " + juce::String (i % 8);
        const auto file = folder.getChildFile (bank).getChildFile ("Sound " + juce::String (i).paddedLeft ('0', 5) + ".Velmora");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (root.toString());
    }
}

/** A processor over a library of `total` presets and a browser page on it,
    hidden, at the size the editor gives it on a 1920-pixel screen. */
struct Library
{
    explicit Library (int total)
    {
        {
            auto factoryOnly = createAnalogPluginProcessor();
            writeUserLibrary (total, factoryOnly->factoryPresets.size());
        }

        processor = createAnalogPluginProcessor();
        page = std::make_unique<PresetBrowser> ("PRESETS BROWSER", *processor);
        page->setBounds (0, 0, 1728, 660);
        page->setVisible (false);
        // The first sort comes from the message loop, as in the editor.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    ~Library()
    {
        page.reset();
        processor.reset();
    }

    void paint() const
    {
        juce::Image shown (juce::Image::RGB, page->getWidth(), page->getHeight(), false);
        juce::Graphics g (shown);
        page->paintEntireComponent (g, true);
    }

    std::unique_ptr<AnalogPluginProcessor> processor;
    std::unique_ptr<PresetBrowser> page;
};

/** The library in use; one at a time, released before JUCE shuts down. */
std::unique_ptr<Library> current;

Library& libraryOf (int total)
{
    if (current == nullptr || current->processor->allPresets.size() != total)
    {
        current.reset();
        current = std::make_unique<Library> (total);
    }

    return *current;
}

void openBrowser (benchmark::State& state)
{
    auto& library = libraryOf ((int) state.range (0));
    auto& page = *library.page;

    for (auto _ : state)
    {
        page.setVisible (true);
        page.updateUIAfterLoad();
        library.paint();

        state.PauseTiming();
        page.setVisible (false);
        state.ResumeTiming();
    }

    state.counters["presets"] = (double) library.processor->allPresets.size();
}
BENCHMARK (openBrowser)->Arg (1000)->Arg (2000)->Arg (4000)->ArgNames ({ "library" })->Unit (benchmark::kMillisecond);

void searchKeystroke (benchmark::State& state)
{
    auto& library = libraryOf ((int) state.range (0));
    auto& page = *library.page;
    page.setVisible (true);
    int n = 0;

    for (auto _ : state)
    {
        page.searchBox.setText (++n % 2 == 0 ? "ba" : "bas", false);
        page.textEditorTextChanged (page.searchBox);
        library.paint();
    }

    page.textEditorReturnKeyPressed (page.searchBox);
    page.setVisible (false);
}
BENCHMARK (searchKeystroke)->Arg (1000)->Arg (2000)->Arg (4000)->ArgNames ({ "library" })->Unit (benchmark::kMillisecond);

void showAllResults (benchmark::State& state)
{
    auto& library = libraryOf ((int) state.range (0));
    auto& page = *library.page;
    page.setVisible (true);

    for (auto _ : state)
    {
        // A chosen option cleared again: "Show Results" counts every preset.
        state.PauseTiming();
        page.showList (TableListBoxComp::allPresets);
        page.buttonClicked (page.clearButton.get());
        state.ResumeTiming();

        page.buttonClicked (page.showResultsButton.get());
        library.paint();
    }

    state.counters["rows"] = (double) page.presetTable->getNumRows();
    page.setVisible (false);
}
BENCHMARK (showAllResults)->Arg (1000)->Arg (2000)->Arg (4000)->ArgNames ({ "library" })->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    return benchmarksupport::runGuiBenchmarks (argc, argv, [] (auto run) {
        run();
        current.reset();
    });
}
