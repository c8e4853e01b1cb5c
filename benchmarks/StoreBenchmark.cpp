// What reading the favourites costs at start-up: the preset store's library
// scan with a favourites file of N records, against the same scan without a
// favourites file. The records name "Preset i" in "Bank i % 20"; the library
// holds no presets (every favourite is one whose preset is gone, kept as
// given) or 2,000 of them in 20 banks (the first 2,000 favourites are found).
// Only the scan is timed, not the store's writing its files when it goes.
// Runs in a scratch home.

#include <benchmark/benchmark.h>

#include "folders/PluginUtilis.h"
#include "support/InertStore.h"
#include "support/TestSandbox.h"

namespace
{
constexpr int numPresets = 2000, numBanks = 20;

juce::String bankOf (int i) { return "Bank " + juce::String (i % numBanks); }

void writeLibrary()
{
    for (int i = 0; i < numPresets; ++i)
    {
        const auto file = KRPresetHandler::getPresetsFolder().getChildFile (bankOf (i)).getChildFile ("Preset " + juce::String (i) + ".Velmora");
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<?xml version=\"1.0\"?>\n<VelmoraAU><Info Designer=\"Bench\"/><EngineData/></VelmoraAU>\n");
    }
}

juce::File favouritesFile()
{
    return PluginUtilis::Singleton::getInstance().getApplicationDirectory().getChildFile ("Presets/Favorites");
}

/** The library of `presets` (0 or numPresets) user presets: written once,
    moved aside while a benchmark wants none. */
void useLibrary (int presets)
{
    const auto folder = KRPresetHandler::getPresetsFolder();
    const auto aside = folder.getSiblingFile ("Aside");

    if (presets == 0 && folder.getNumberOfChildFiles (juce::File::findDirectories) > 0)
    {
        aside.deleteRecursively();
        folder.moveFileTo (aside);
    }
    else if (presets > 0 && aside.isDirectory())
    {
        folder.deleteRecursively();
        aside.moveFileTo (folder);
    }
}

void scanWithFavourites (benchmark::State& state)
{
    useLibrary (static_cast<int> (state.range (0)));
    const auto count = static_cast<int> (state.range (1));
    juce::String text;

    for (int i = 0; i < count; ++i)
        text << "Preset " << i << "|" << bankOf (i) << ";";

    for (auto _ : state)
    {
        state.PauseTiming();
        favouritesFile().getParentDirectory().createDirectory();
        favouritesFile().replaceWithText (text);
        auto store = std::make_unique<testsupport::InertStore>();
        state.ResumeTiming();

        store->initializePresetsInfo();
        benchmark::DoNotOptimize (store->favouritePresets.size());

        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (scanWithFavourites)
    ->ArgsProduct ({ { 0, numPresets }, { 0, 100, 2000, 10000 } })
    ->ArgNames ({ "presets", "favourites" })
    ->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    testsupport::TestSandbox sandbox;
    juce::ScopedJuceInitialiser_GUI juce;

    auto& locator = PluginUtilis::Singleton::getInstance();
    locator.companyFolder = "Halvorn";
    locator.productFolder = "Velmora";
    writeLibrary();

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
