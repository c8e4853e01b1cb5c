/*
 * Builds the editor's settings panel on a holder's device manager. The channel limits start from
 * the holder's first channel configuration, and the processor's main bus layouts replace them
 * where those buses exist. The panel is grown when a feedback loop is possible, so the selector's
 * extra row fits.
 */
#include "standalone_plugin/EditorSettingsPanel.h"

#include "standalone_plugin/SettingsComponent.h"

namespace standalone
{
std::unique_ptr<KRStandalonePluginHolder::SettingsComponent> makeEditorSettingsPanel (KRStandalonePluginHolder& holder)
{
    int inputs = 0, outputs = 0;

    if (const auto& configurations = holder.getChannelConfigurations(); ! configurations.isEmpty())
    {
        // numIns may be negative, so it is clamped to 0 before it becomes a limit.
        inputs = juce::jmax (0, static_cast<int> (configurations[0].numIns));
        outputs = juce::jmax (0, static_cast<int> (configurations[0].numOuts));
    }

    if (auto* processor = holder.getProcessor())
    {
        // Overrides the configuration: a main input bus whose default layout has 2 channels gives
        // 2, whatever numIns said.
        if (auto* bus = processor->getBus (true, 0))
            inputs = bus->getDefaultLayout().size();

        if (auto* bus = processor->getBus (false, 0))
            outputs = bus->getDefaultLayout().size();
    }

    auto panel = std::make_unique<KRStandalonePluginHolder::SettingsComponent> (holder, holder.getDeviceManager(),
                                                                                inputs, outputs);
    auto height = 550;

    if (holder.hasPotentialFeedbackLoop())
    {
        const auto item = panel->getDeviceSelector().getItemHeight();
        // One and a half rows with integer halving: an item height of 25 adds 25 + 12 = 37, giving
        // 587.
        height += item + item / 2;
    }

    panel->setSize (500, height);
    return panel;
}

std::unique_ptr<juce::Component> makeEditorSettingsPanelForMainWindow()
{
    if (auto* holder = KRStandalonePluginHolder::getInstance())
        return makeEditorSettingsPanel (*holder);

    return nullptr;
}
}
