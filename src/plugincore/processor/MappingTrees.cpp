/*
 * Lets a model keep its own child trees inside a parameter state tree. `takeChild` hands back the
 * stored child, shared, or a new empty one. `attach` swaps same-typed children for the model's
 * trees. `valueAt` reads a property by its position.
 */
#include "plugincore/processor/MappingTrees.h"

namespace KRUtilities::MappingTrees
{
juce::ValueTree takeChild (const juce::ValueTree& parent, const juce::Identifier& type)
{
    if (auto child = parent.getChildWithName (type); child.isValid())
        return child;

    return juce::ValueTree { type };
}

void attach (juce::ValueTree& parent, std::initializer_list<juce::ValueTree*> trees)
{
    if (! parent.isValid())
        return;

    // Every old child is removed before any tree is appended, so a tree that already is the child
    // is taken out here and appended again at the end.
    for (auto* tree : trees)
        if (auto existing = parent.getChildWithName (tree->getType()); existing.isValid())
            parent.removeChild (existing, nullptr);

    for (auto* tree : trees)
    {
        if (! tree->isValid())
            continue;

        // A tree taken from a loaded (temporary) state still belongs to it.
        if (auto oldParent = tree->getParent(); oldParent.isValid() && oldParent != parent)
            oldParent.removeChild (*tree, nullptr);

        parent.appendChild (*tree, nullptr);
    }
}

juce::var valueAt (const juce::ValueTree& tree, int position)
{
    if (position < 0 || position >= tree.getNumProperties())
        return {};

    return tree.getProperty (tree.getPropertyName (position));
}
} // namespace KRUtilities::MappingTrees
