/*
 * Builds the synth processor, giving the product factory a callback that makes its editor with a
 * header whose settings panel comes from makeEditorSettingsPanelForMainWindow.
 */
#include "standalone_plugin/ProcessorFactory.h"

#include "plugincore/processor/product/PluginFactory.h"
#include "standalone_plugin/EditorSettingsPanel.h"
#include "synth_editor/PluginEditor.h"

namespace standalone
{
std::unique_ptr<juce::AudioProcessor> createVelmoraProcessor()
{
    return createAnalogPluginProcessor ([] (AnalogPluginProcessor& processor) {
        auto editor = std::make_unique<VelmoraAudioProcessorEditor> (processor);
        // Set before the editor is returned, so the header holds this panel maker from the moment
        // it exists.
        editor->header.makeSettingsPanel = makeEditorSettingsPanelForMainWindow;
        return editor;
    });
}
}
