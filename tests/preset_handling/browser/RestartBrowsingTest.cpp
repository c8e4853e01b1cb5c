// A restart, as the application makes one: a second processor given the
// first one's saved state. What the player then does in the browser must not
// load the current preset again over the restored sound, unsaved edits and
// all.

#include "BrowserFixture.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "preset_handling/browser/PresetBrowser.h"

using namespace browsertest;

namespace
{
constexpr auto volumeId = "Master Volume";

/** An edit through the host parameter, as a knob makes it. */
void edit (AnalogPluginProcessor& p, float normalised)
{
    auto* parameter = p.parametersById.at (volumeId);
    parameter->setValueNotifyingHost (normalised);
    p.valueTreeState->getParameterAsValue (volumeId).setValue (parameter->convertFrom0to1 (normalised));
}

float volumeOf (AnalogPluginProcessor& p) { return p.parametersById.at (volumeId)->getValue(); }

void save (AnalogPluginProcessor& p, const juce::String& name, const juce::String& bank)
{
    preset record;
    record.name = name;
    record.bank = bank;
    record.category = "User";
    p.savePreset (record);
}
}

TEST (ARestart, LeavesTheRestoredSoundAloneWhateverTheBrowserDoes)
{
    ScratchLibrary::reset();
    juce::MemoryBlock state;
    {
        auto first = createAnalogPluginProcessor();
        first->handleAsyncUpdate(); // the start's default preset is not in this library
        edit (*first, 0.5f);
        save (*first, "Solo", "Other");
        edit (*first, 0.93f);
        save (*first, "Real", "User");
        edit (*first, 0.8f); // never saved
        first->getStateInformation (state);
    }

    auto second = createAnalogPluginProcessor();
    second->setStateInformation (state.getData(), (int) state.getSize());
    second->handleAsyncUpdate();
    ASSERT_NEAR (volumeOf (*second), 0.8f, 1.0e-4f);

    PresetBrowser page ("PRESETS BROWSER", *second);
    page.setBounds (0, 0, 1000, 600);
    page.setVisible (true);

    auto& table = *page.presetTable;
    const auto rowName = [&table] (int row) { return row < 0 ? juce::String() : table.getAttributeNameForColumnId (row, 2); };

    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::function<bool()> done;
    };

    const Step steps[] = {
        { "the restore settling (its change signal selects the row)", [] {},
          [&] { return ! second->presetLoading && rowName (table.table.getSelectedRow()) == "Real"; } },
        { "sorting by name, backwards", [&] { table.table.getHeader().setSortColumnId (2, false); },
          [&] { return rowName (0) == "Solo"; } },
        { "listing the user presets", [&] { page.leftPanel.savedButton->triggerClick(); }, [&] { return page.listMode == 1; } },
        { "listing all presets", [&] { page.leftPanel.exploreButton->triggerClick(); }, [&] { return page.listMode == 0; } },
        { "a click on the current row", [&] { page.onCellClicked (-1, 2, "Real", "User"); }, [] { return true; } },
    };

    for (const auto& step : steps)
    {
        step.act();
        ASSERT_TRUE (pumpUntil (step.done)) << step.what;
        EXPECT_NEAR (volumeOf (*second), 0.8f, 1.0e-4f) << step.what;
    }

    EXPECT_EQ (second->getPresetName(), "Real");
}
