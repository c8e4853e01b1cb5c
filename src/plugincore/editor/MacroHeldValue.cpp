#include "plugincore/editor/MacroHeldValue.h"

#include <algorithm>

namespace MacroHeldValue
{
std::optional<float> of (KRPluginCore::AudioProcessorBase& processor, const juce::String& id)
{
    if (processor.valueTreeState == nullptr)
        return std::nullopt;

    auto& state = *processor.valueTreeState;
    auto* parameter = state.getParameter (id);
    const auto& macros = processor.macroMap;
    const auto* limit = processor.parameterMap.findLimit (id);
    const auto* working = std::as_const (processor.parameterMap).findRange (id);

    if (parameter == nullptr || limit == nullptr || working == nullptr)
        return std::nullopt;

    std::optional<float> held;

    // The same assignments the macro map applies: a macro whose tree has
    // entries, the first (tree size) positions of its list.
    for (size_t i = 0; i < macros.macroGroups.size(); ++i)
    {
        const auto& tree = *macros.macroGroups[i].tree;
        const auto& list = *macros.macroGroups[i].parameters;
        const auto* position = state.getRawParameterValue (macros.macroIds[i]);

        if (! tree.isValid() || position == nullptr)
            continue;

        const auto count = std::min (static_cast<size_t> (tree.getNumProperties()), list.size());
        const auto end = list.begin() + static_cast<std::ptrdiff_t> (count);

        if (std::find (list.begin(), end, id) == end)
            continue;

        if (const auto v = KRUtilities::MacroMap::computeMacroTarget (parameter->getNormalisableRange(), position->load(),
                                                                      limit->macroMin, limit->macroMax,
                                                                      working->macroMin, working->macroMax))
            held = parameter->convertTo0to1 (*v);
    }

    return held;
}

float settled (KRPluginCore::AudioProcessorBase& processor, const juce::String& id,
               const juce::RangedAudioParameter& parameter)
{
    return of (processor, id).value_or (parameter.getValue());
}
} // namespace MacroHeldValue
