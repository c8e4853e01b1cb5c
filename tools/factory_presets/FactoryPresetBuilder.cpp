/*
 * Builds one factory preset file by running a fresh plugin processor through the program's own
 * save path. The engine values go in first, then the macro labels, groups and ranges. The
 * processor's preset writer then saves into the user presets folder. The written XML is parsed
 * again, its Info category is set to the factory value, and it is written under the factory folder
 * by type. Only after that is the scratch copy deleted. Any failure, from a parameter no macro may
 * drive to a writer error, comes back as a failed Result that starts with the preset's name.
 */
#include "FactoryPresetBuilder.h"

#include "plugincore/processor/MacroMap.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"

namespace factorypresets
{
namespace
{
    void applyValues (AnalogPluginProcessor& processor, const SourcePreset& source)
    {
        // As a preset load does: values straight into the engine, then the
        // parameters from the engine, with the loading flag keeping the tree's
        // echo from writing the (rounded) normalised values back.
        processor.presetLoading = true;
        // The source values come from an ordered map, so each engine index is set once, in
        // ascending order.
        for (const auto& [index, value] : source.values)
            processor.synthEngine.setParameterValue (index, value);
        processor.updateUIFromEngine();
        processor.presetLoading = false;
    }

    juce::Result applyMacros (AnalogPluginProcessor& processor, const SourcePreset& source)
    {
        auto& macros = processor.macroMap;

        for (size_t m = 0; m < source.macros.size(); ++m)
        {
            const auto& macro = source.macros[m];
            // Source macro m takes the label key at position m of the default labels, so the first
            // source macro gets the first key.
            macros.macroLabelsTree.setProperty (KRUtilities::MacroMap::defaultLabels[m], macro.label, nullptr);

            for (const auto& a : macro.assignments)
            {
                const auto index = processor.parameterMap.indexOf (a.identifier);
                // Both checks run before anything changes for this assignment. Assignments applied
                // before a failing one stay applied, but the whole build then fails.
                if (index < 0 || ! processor.isMacroMappable (a.identifier))
                    return juce::Result::fail (a.identifier + " cannot be driven by a macro");

                // Group m ties the parameter to macro m. The identifier is passed as both of the
                // first two arguments.
                macros.setMacroGroup (a.identifier, a.identifier, false, macros.macroGroups[m]);

                // The stored range is on the control scale, and it is turned into proportions
                // where the macro map would read it as proportions.
                const auto [low, high] = storedMacroRange (a);
                auto& record = processor.parameterMap.parameterRanges[(size_t) index];
                record.macroMin = low;
                record.macroMax = high;
            }
        }

        return juce::Result::ok();
    }

    preset recordFor (const SourcePreset& source)
    {
        preset p;
        p.name = source.name;
        p.bank = source.type; // the scratch bank the writer saves into
        p.category = "Factory";
        p.designer = "Halvorn";
        p.description = source.description;
        p.types = source.type;
        p.genres = joinOptions (source.genres);
        p.styles = joinOptions (source.styles);
        p.characteristics = joinOptions (source.characteristics);
        return p;
    }
} // namespace

juce::Result buildPresetFile (const SourcePreset& source, const juce::File& factoryFolder)
{
    auto processor = createAnalogPluginProcessor();

    juce::String writerError;
    processor->presetErrorReporter = [&writerError] (const juce::String& message) { writerError = message; };

    applyValues (*processor, source);
    if (const auto result = applyMacros (*processor, source); result.failed())
        return juce::Result::fail (source.name + ": " + result.getErrorMessage());

    const auto record = recordFor (source);
    // Success is judged afterwards, from the reporter's message and from whether the file exists
    // at the expected path.
    processor->savePreset (record);

    // Rebuilds the path the writer used: the user presets folder, then the bank, which recordFor
    // set to the preset's type, then the name with the preset extension.
    const auto written = KRPresetHandler::getPresetsFolder().getChildFile (record.bank).getChildFile (record.name + ".Velmora");
    if (writerError.isNotEmpty() || ! written.existsAsFile())
        return juce::Result::fail (source.name + ": the preset writer failed: " + writerError);

    // The writer marks every file it writes as a user preset; a factory file
    // says "Factory", which is what keeps the browser from offering to delete it.
    auto document = juce::parseXML (written);
    // A file that does not parse and a file without Info end in the same failure.
    auto* info = document != nullptr ? document->getChildByName ("Info") : nullptr;
    if (info == nullptr)
        return juce::Result::fail (source.name + ": the written preset has no \"Info\"");
    info->setAttribute ("Category", "Factory");

    const auto target = factoryFolder.getChildFile (source.type).getChildFile (source.name + ".Velmora");
    // A type folder that already exists does not count as a failure here.
    if (! target.getParentDirectory().createDirectory() || ! document->writeTo (target, {}))
        return juce::Result::fail (source.name + ": could not write " + target.getFullPathName());

    // Deleted only after the factory copy is written, so a failed write leaves the scratch file in
    // place.
    written.deleteFile();
    return juce::Result::ok();
}
} // namespace factorypresets
