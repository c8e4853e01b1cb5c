#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The keyboard-focus order of a display page without the widgets under its
    dark covers. The framework hands the keys of a click on something that
    takes none (a heading, the page's face) to the first widget of this
    order, and steps through it; a widget the player cannot see must take
    neither, or the arrow keys would change it silently. With every widget
    covered the page offers none, and the framework asks the page's parent.

    `isCovered` tells whether a widget of the page is under a cover now; it
    is asked afresh at every call. Message thread only. */
class UncoveredFocusTraverser final : public juce::KeyboardFocusTraverser
{
public:
    using IsCovered = std::function<bool (const juce::Component&)>;

    explicit UncoveredFocusTraverser (IsCovered isCovered) : covered (std::move (isCovered)) {}

    juce::Component* getDefaultComponent (juce::Component* parent) override;
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

private:
    IsCovered covered;
};
