#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
/** Pointer and keys handed to the window of a showing component as its
    display would hand them over: the framework finds the component under
    the pointer, moves the keyboard focus as a real press does and gives keys
    to the focused component. Needs a display (the component's window must
    have a peer). Message thread. */
struct PeerInput
{
    /** A press and release at `position` in `component` with the left (or
        right) button. The current modifiers say the button is down between
        the two, as they do for a real press. */
    static void press (juce::Component& component, juce::Point<int> position, bool rightButton = false)
    {
        auto* top = component.getTopLevelComponent();
        auto* peer = top->getPeer();
        jassert (peer != nullptr);

        const auto at = top->getLocalPoint (&component, position).toFloat();
        const auto button = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        // Presses spaced further apart than a double click.
        static juce::int64 time = juce::Time::currentTimeMillis();
        time += 1000;
        constexpr auto pressure = juce::MouseInputSource::defaultPressure;
        constexpr auto orientation = juce::MouseInputSource::defaultOrientation;

        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, pressure, orientation, time);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (button);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (button), pressure, orientation, time + 1);
        juce::ModifierKeys::currentModifiers = {};
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, pressure, orientation, time + 2);
    }

    /** `key` pressed in the window of `component`; true when a component
        used it. */
    static bool key (juce::Component& component, const juce::KeyPress& key)
    {
        auto* peer = component.getTopLevelComponent()->getPeer();
        jassert (peer != nullptr);
        return peer->handleKeyPress (key);
    }

    /** Each character of `text` typed in the window of `component`. */
    static void type (juce::Component& component, const juce::String& text)
    {
        for (auto c : text)
            key (component, juce::KeyPress ((int) c, {}, c));
    }
};
} // namespace testsupport
