#include "plugincore/processor/MacroMap.h"

#include <algorithm>
#include <cmath>

#include "plugincore/processor/BaseParameters.h"
#include "plugincore/processor/MappingTrees.h"

namespace KRUtilities
{
const std::array<juce::String, 4> MacroMap::defaultLabels { "Brightness", "Timbre", "Time", "Movement" };

MacroMap::MacroMap (ParameterMap& map)
    : parameterMap (map),
      macroGroups { { { &macro1ParametersTree, &macro1Parameters },
                      { &macro2ParametersTree, &macro2Parameters },
                      { &macro3ParametersTree, &macro3Parameters },
                      { &macro4ParametersTree, &macro4Parameters } } },
      macroIds { KRBaseParameters::macro1ID, KRBaseParameters::macro2ID,
                 KRBaseParameters::macro3ID, KRBaseParameters::macro4ID }
{
}

std::optional<float> MacroMap::computeMacroTarget (const juce::NormalisableRange<float>& range, float macroValue,
                                                   float limitMin, float limitMax, float workMin, float workMax)
{
    float lo = range.start, hi = range.end;

    // A host range inside 0..1 is taken through the range's own mapping (skew).
    if (lo >= 0.0f && hi <= 1.0f)
    {
        lo = range.convertFrom0to1 (std::clamp (range.start, 0.0f, 1.0f));
        hi = range.convertFrom0to1 (std::clamp (range.end, 0.0f, 1.0f));
    }

    const float span = hi - lo;
    const float target = lo + macroValue * span * 0.015625f; // macroValue / 64 of the way

    const auto working = toParameterUnits (limitMin, limitMax, workMin, workMax);
    workMin = working.minimum;
    workMax = working.maximum;

    if (span == 0.0f || limitMax == limitMin || workMax == workMin)
        return std::nullopt;

    // The macro picks a point of the working range; that point, measured in the
    // reference range, is carried over to the host range.
    if (workMax > workMin)
    {
        const float x = workMin + (target - lo) * (workMax - workMin) / span;
        return lo + (x - limitMin) * span / (limitMax - limitMin);
    }

    const float x = workMax + (target - hi) * (workMin - workMax) / (lo - hi);
    return hi + (x - limitMax) * (lo - hi) / (limitMin - limitMax);
}

bool MacroMap::storesProportions (float limitMin, float limitMax, float workMin, float workMax) noexcept
{
    const auto insideUnit = [] (float lo, float hi) { return lo >= 0.0f && hi <= 1.0f; };
    return insideUnit (workMin, workMax) && ! insideUnit (limitMin, limitMax);
}

MacroMap::RangeEnds MacroMap::toParameterUnits (float limitMin, float limitMax, float workMin, float workMax) noexcept
{
    if (! storesProportions (limitMin, limitMax, workMin, workMax))
        return { workMin, workMax };

    const float width = limitMax - limitMin;
    return { limitMin + std::clamp (workMin, 0.0f, 1.0f) * width, limitMin + std::clamp (workMax, 0.0f, 1.0f) * width };
}

MacroMap::RangeEnds MacroMap::toProportions (float limitMin, float limitMax, float minimum, float maximum) noexcept
{
    const float width = limitMax - limitMin;

    if (! (width != 0.0f) || ! std::isfinite (width))
        return { 0.0f, 1.0f };

    const auto proportion = [&] (float v) { return std::clamp ((v - limitMin) / width, 0.0f, 1.0f); };
    return { proportion (minimum), proportion (maximum) };
}

MacroMap::RangeEnds MacroMap::toStored (float limitMin, float limitMax, float fromMin, float fromMax) noexcept
{
    if (limitMin >= 0.0f && limitMax <= 1.0f)
        return { limitMin + fromMin * (limitMax - limitMin), limitMin + fromMax * (limitMax - limitMin) };

    return { fromMin, fromMax };
}

void MacroMap::updateState (juce::AudioProcessorValueTreeState& state)
{
    // Every value written below comes straight back here through the
    // processor's tree listener. Running all four macros again from in there
    // recursed as deep as it took two writes to stop undoing each other, which
    // on a skewed range can be never. The pass that runs sets every value
    // already; only a macro that another macro moved asks for one more.
    if (applying)
        return;

    const juce::ScopedValueSetter<bool> inside (applying, true);

    for (size_t pass = 0; pass < macroGroups.size(); ++pass)
    {
        const auto before = positions (state);

        for (size_t i = 0; i < macroGroups.size(); ++i)
            applyMacro (state, i);

        if (positions (state) == before)
            break;
    }
}

std::array<float, 4> MacroMap::positions (juce::AudioProcessorValueTreeState& state) const
{
    std::array<float, 4> values {};

    for (size_t i = 0; i < macroIds.size(); ++i)
        if (const auto* value = state.getRawParameterValue (macroIds[i]))
            values[i] = value->load();

    return values;
}

void MacroMap::forEachTarget (juce::AudioProcessorValueTreeState& state, size_t macroIndex,
                              const std::function<void (juce::RangedAudioParameter&, float)>& use) const
{
    const auto& group = macroGroups[macroIndex];
    const auto& tree = *group.tree;
    const auto& list = *group.parameters;

    if (! tree.isValid() || tree.getNumProperties() == 0 || list.empty())
        return;

    const auto* macroValue = state.getRawParameterValue (macroIds[macroIndex]);
    if (macroValue == nullptr)
        return;

    const float m = macroValue->load();
    const auto count = std::min (static_cast<size_t> (tree.getNumProperties()), list.size());

    for (size_t d = 0; d < count; ++d)
    {
        const auto& id = list[d];
        auto* parameter = state.getParameter (id);
        const auto* limit = parameterMap.findLimit (id);
        const auto* working = parameterMap.findRange (id);

        if (parameter == nullptr || limit == nullptr || working == nullptr)
            continue;

        if (const auto v = computeMacroTarget (parameter->getNormalisableRange(), m, limit->macroMin, limit->macroMax,
                                               working->macroMin, working->macroMax))
            use (*parameter, *v);
    }
}

void MacroMap::applyMacro (juce::AudioProcessorValueTreeState& state, size_t macroIndex)
{
    forEachTarget (state, macroIndex, [&state] (juce::RangedAudioParameter& parameter, float v) {
        // A parameter already there is left alone, judged in normalised units
        // (what the parameter stores) and not to the last bit: a value's trip
        // through a range's conversions need not bring it back, least of all
        // on a skewed range, so a target compared exactly might never be met.
        const auto wanted = parameter.convertTo0to1 (v);
        if (std::abs (parameter.getValue() - wanted) <= sameNormalisedValueTolerance)
            return;

        // The tree gets the value the parameter can hold, not the exact
        // target: the framework writes the parameter's own value into the
        // tree whenever its timer comes, and a target a rounding away from it
        // would come back then as a change nobody made (after a preset load:
        // a preset shown as modified).
        const auto target = parameter.convertFrom0to1 (wanted);
        auto value = state.getParameterAsValue (parameter.paramID);

        // Right after a load the tree may still hold the previous preset's
        // value (the framework writes the loaded one on its timer). Writing a
        // target equal to that stale value would notify nobody and the
        // parameter would keep the loaded value: bring the tree up to the
        // parameter first.
        if (static_cast<float> (value.getValue()) == target)
            value.setValue (static_cast<double> (parameter.convertFrom0to1 (parameter.getValue())));

        value.setValue (static_cast<double> (target));
    });
}

void MacroMap::saveMacro (MacroGroupContainers& group)
{
    const auto& list = *group.parameters;

    for (size_t k = 0; k < list.size(); ++k)
        group.tree->setProperty ("param" + juce::String (static_cast<int> (k)), list[k], nullptr);
}

void MacroMap::setMacroGroup (juce::String id, juce::String, bool clearTree, MacroGroupContainers& group)
{
    auto& list = *group.parameters;

    if (std::find (list.begin(), list.end(), id) != list.end())
        return;

    list.push_back (id);

    if (clearTree)
        group.tree->removeAllProperties (nullptr);

    saveMacro (group);
}

bool MacroMap::isRemovedFromExistingTable (juce::String id, int)
{
    for (auto& group : macroGroups)
    {
        auto& list = *group.parameters;

        if (auto found = std::find (list.begin(), list.end(), id); found != list.end())
        {
            list.erase (found);
            group.tree->removeAllProperties (nullptr);
            saveMacro (group);
            return true;
        }
    }

    return false;
}

bool MacroMap::isAlreadyExistInTable (juce::String id, int macroIndex)
{
    if (! juce::isPositiveAndBelow (macroIndex, static_cast<int> (macroGroups.size())))
        return false;

    const auto& list = *macroGroups[static_cast<size_t> (macroIndex)].parameters;
    return std::find (list.begin(), list.end(), id) != list.end();
}

int MacroMap::getTotalMacroSize()
{
    size_t total = 0;

    for (const auto& group : macroGroups)
        total += group.parameters->size();

    return static_cast<int> (total);
}

void MacroMap::saveState (juce::AudioProcessorValueTreeState& state)
{
    MappingTrees::attach (state.state, { &macro1ParametersTree, &macro2ParametersTree, &macro3ParametersTree,
                                         &macro4ParametersTree, &macroLabelsTree, &macrosTree, &macrosParamsTree,
                                         &macrosMinsTree, &macrosMaxesTree });
}

void MacroMap::loadState (juce::AudioProcessorValueTreeState& state)
{
    for (auto* tree : { &macro1ParametersTree, &macro2ParametersTree, &macro3ParametersTree, &macro4ParametersTree,
                        &macroLabelsTree, &macrosTree, &macrosParamsTree, &macrosMinsTree, &macrosMaxesTree })
        *tree = MappingTrees::takeChild (state.state, tree->getType());

    for (auto& group : macroGroups)
        group.parameters->clear();

    for (auto& group : macroGroups)
    {
        // The count is read again on every pass: accepted values are written
        // back as "param" + k at once, which can add properties to a tree whose
        // names differ; those repeat values already taken and are skipped.
        for (int k = 0; k < group.tree->getNumProperties(); ++k)
        {
            const auto value = MappingTrees::valueAt (*group.tree, k).toString();
            setMacroGroup (value, value, false, group);
        }
    }

    if (macroLabelsTree.getNumProperties() == 0)
        for (const auto& label : defaultLabels)
            macroLabelsTree.setProperty (label, label, nullptr);
}
} // namespace KRUtilities
