/*
 * Holds the working and reference parameter lists, moves the working MIDI and macro ranges in and
 * out of the plug-in state through four value trees, and mirrors each MIDI range for the audio
 * thread. The constructor copies one list into both and publishes the ranges; `saveState` writes
 * by index name, `loadState` reads back by position with the reference values as fallback and
 * publishes again. Each MIDI range sits in one 64-bit atomic word, so a reader never gets the ends
 * of two different publishes.
 */
#include "plugincore/processor/ParameterMap.h"

#include <bit>
#include <cmath>

#include "plugincore/processor/MappingTrees.h"

namespace KRUtilities
{
namespace
{
// Minimum bits go in the high word and maximum bits in the low word, so one atomic store carries
// both ends; for example 0.0f and 1.0f give 0x000000003F800000.
std::uint64_t pack (float minimum, float maximum) noexcept
{
    return (std::uint64_t { std::bit_cast<std::uint32_t> (minimum) } << 32)
         | std::bit_cast<std::uint32_t> (maximum);
}

/** The stored value at `position` as a float; `fallback` where the tree is
    too short or the value is not a finite number. */
float readRange (const juce::ValueTree& tree, int position, float fallback)
{
    // A state saved with 10 records, loaded into a list of 16, gives positions 10 to 15 their
    // fallback, the reference value.
    if (position >= tree.getNumProperties())
        return fallback;

    // The stored value goes through double to float; NaN or infinity falls back like a missing
    // position.
    const auto value = static_cast<float> (static_cast<double> (MappingTrees::valueAt (tree, position)));
    return std::isfinite (value) ? value : fallback;
}

bool holdsIndexNamesInOrder (const juce::ValueTree& tree, size_t count)
{
    // A differing count fails at once, so a tree from a shorter or longer list is rewritten.
    if (static_cast<size_t> (tree.getNumProperties()) != count)
        return false;

    // Names must run "0", "1", ... in property order; properties "0", "2" fail at position 1.
    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (tree.getPropertyName (i).toString() != juce::String (i))
            return false;

    return true;
}
} // namespace

ParameterMap::ParameterMap (const std::vector<ParameterData>& parameters)
    : parameterRanges (parameters),
      parameterLimits (parameters),
      audioMidiRanges (std::make_unique<std::atomic<std::uint64_t>[]> (parameters.size()))
{
    // Fills the audio thread's words before any state is loaded, so `getMidiRangeForAudio` returns
    // the built ranges from the start.
    publishMidiRanges();
}

ParameterMap::~ParameterMap() = default;

void ParameterMap::saveState (juce::AudioProcessorValueTreeState& state)
{
    // Without a valid state tree, nothing is written and the four trees keep their contents.
    if (! state.state.isValid())
        return;

    // Readers go by position: a tree loaded damaged (a position missing, or
    // other names) is written afresh, so its properties stand in index order.
    // An intact one is only updated, which leaves the tree's listeners alone.
    for (auto* tree : { &midiMinsTree, &midiMaxesTree, &macroMinsTree, &macroMaxesTree })
        if (! holdsIndexNamesInOrder (*tree, parameterRanges.size()))
            tree->removeAllProperties (nullptr);

    // Each float is stored as a double under its index name, the name readers rely on.
    for (size_t i = 0; i < parameterRanges.size(); ++i)
    {
        const auto& record = parameterRanges[i];
        const juce::Identifier name { juce::String (static_cast<int> (i)) };

        midiMinsTree.setProperty (name, static_cast<double> (record.minValue), nullptr);
        midiMaxesTree.setProperty (name, static_cast<double> (record.maxValue), nullptr);
        macroMinsTree.setProperty (name, static_cast<double> (record.macroMin), nullptr);
        macroMaxesTree.setProperty (name, static_cast<double> (record.macroMax), nullptr);
    }

    MappingTrees::attach (state.state, { &midiMinsTree, &midiMaxesTree, &macroMinsTree, &macroMaxesTree });
}

void ParameterMap::loadState (juce::AudioProcessorValueTreeState& state)
{
    midiMinsTree = MappingTrees::takeChild (state.state, midiMinsTree.getType());
    midiMaxesTree = MappingTrees::takeChild (state.state, midiMaxesTree.getType());
    macroMinsTree = MappingTrees::takeChild (state.state, macroMinsTree.getType());
    macroMaxesTree = MappingTrees::takeChild (state.state, macroMaxesTree.getType());

    // An empty MIDI minimum tree means no saved ranges; returning here also skips the publish,
    // since nothing changed.
    if (midiMinsTree.getNumProperties() == 0)
        return;

    // A state written when the list was shorter (or with a damaged value) leaves
    // gaps; those records get their reference ranges, so every parameter stays
    // reachable by its controller and its macro.
    for (size_t i = 0; i < parameterRanges.size(); ++i)
    {
        auto& record = parameterRanges[i];
        const auto& limit = parameterLimits[i];
        const auto position = static_cast<int> (i);

        record.minValue = readRange (midiMinsTree, position, limit.minValue);
        record.maxValue = readRange (midiMaxesTree, position, limit.maxValue);
        record.macroMin = readRange (macroMinsTree, position, limit.macroMin);
        record.macroMax = readRange (macroMaxesTree, position, limit.macroMax);
    }

    // `loadState` writes the records directly, not through `setMidiRange`, so the audio copy must
    // be refreshed here.
    publishMidiRanges();
}

int ParameterMap::indexOf (const juce::String& id) const
{
    // A linear search that stops at the first match; a duplicate identifier after it is never
    // found.
    for (size_t i = 0; i < parameterRanges.size(); ++i)
        if (parameterRanges[i].id == id)
            return static_cast<int> (i);

    return -1;
}

ParameterData* ParameterMap::findRange (const juce::String& id)
{
    const auto index = indexOf (id);
    return index < 0 ? nullptr : &parameterRanges[static_cast<size_t> (index)];
}

const ParameterData* ParameterMap::findRange (const juce::String& id) const
{
    // Forwards to the non-const lookup, which changes nothing, and returns the record as const.
    return const_cast<ParameterMap*> (this)->findRange (id);
}

const ParameterData* ParameterMap::findLimit (const juce::String& id) const
{
    // Searches the reference list on its own; because both lists share their order, the match sits
    // at the same index `indexOf` gives.
    for (const auto& record : parameterLimits)
        if (record.id == id)
            return &record;

    return nullptr;
}

void ParameterMap::setMidiRange (int index, float minimum, float maximum)
{
    jassert (juce::isPositiveAndBelow (index, static_cast<int> (parameterRanges.size())));

    auto& record = parameterRanges[static_cast<size_t> (index)];
    record.minValue = minimum;
    record.maxValue = maximum;
    // The working record is written first, then the packed pair is stored in one step for the
    // audio thread.
    audioMidiRanges[static_cast<size_t> (index)].store (pack (minimum, maximum));
}

void ParameterMap::publishMidiRanges()
{
    for (size_t i = 0; i < parameterRanges.size(); ++i)
        audioMidiRanges[i].store (pack (parameterRanges[i].minValue, parameterRanges[i].maxValue));
}

ParameterMap::Range ParameterMap::getMidiRangeForAudio (int index) const noexcept
{
    // The single load is what keeps both ends from the same publish; the high word is the minimum.
    const auto packed = audioMidiRanges[static_cast<size_t> (index)].load();
    return { std::bit_cast<float> (static_cast<std::uint32_t> (packed >> 32)),
             std::bit_cast<float> (static_cast<std::uint32_t> (packed)) };
}
} // namespace KRUtilities
