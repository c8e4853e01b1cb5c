/*
 * Filters the base class's focus order through the `covered` predicate, asked afresh at each call:
 * the default widget is the first uncovered one, and stepping either way skips covered widgets
 * until it reaches an uncovered one or null.
 */
#include "synth_editor/UncoveredFocusTraverser.h"

juce::Component* UncoveredFocusTraverser::getDefaultComponent (juce::Component* parent)
{
    const auto all = getAllComponents (parent);
    return all.empty() ? nullptr : all.front();
}

juce::Component* UncoveredFocusTraverser::getNextComponent (juce::Component* current)
{
    auto* next = KeyboardFocusTraverser::getNextComponent (current);

    // Each skipped widget becomes the new starting point, so a run of covered widgets is passed
    // over in one call.
    while (next != nullptr && covered (*next))
        next = KeyboardFocusTraverser::getNextComponent (next);

    return next;
}

juce::Component* UncoveredFocusTraverser::getPreviousComponent (juce::Component* current)
{
    auto* previous = KeyboardFocusTraverser::getPreviousComponent (current);

    while (previous != nullptr && covered (*previous))
        previous = KeyboardFocusTraverser::getPreviousComponent (previous);

    return previous;
}

std::vector<juce::Component*> UncoveredFocusTraverser::getAllComponents (juce::Component* parent)
{
    auto all = KeyboardFocusTraverser::getAllComponents (parent);
    std::erase_if (all, [this] (const juce::Component* c) { return covered (*c); });
    return all;
}
