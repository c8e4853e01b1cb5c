#pragma once

#include <initializer_list>

#include <juce_data_structures/juce_data_structures.h>

/** Helpers shared by the three mapping models for the trees they keep inside
    the parameter state tree. Message thread only. */
namespace KRUtilities::MappingTrees
{
/** The first child of `parent` of type `type`, shared; a fresh empty
    tree of that type when `parent` has none, so edits made after loading an
    older state are still kept and saved. */
juce::ValueTree takeChild (const juce::ValueTree& parent, const juce::Identifier& type);

/** Removes the first child of each tree's type from `parent`, then appends the
    trees in the given order as its last children (shared, not copied). Invalid
    trees are not attached; nothing happens when `parent` is invalid. */
void attach (juce::ValueTree& parent, std::initializer_list<juce::ValueTree*> trees);

/** The value of the property at `position`, or a void var when there is none. */
juce::var valueAt (const juce::ValueTree& tree, int position);
} // namespace KRUtilities::MappingTrees
