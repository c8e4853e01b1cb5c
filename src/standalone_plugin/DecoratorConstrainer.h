#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace standalone
{
class MainContentComponent;

/** The main window's bounds constrainer: it lets the editor's own
    constrainer decide every window size, applied to the window's content
    area (the window minus its title bar and frame), and keeps the edge
    opposite a dragged one where it was.

    Without content, editor or editor constrainer it is a plain constrainer
    with the framework's default limits. Message thread only.
*/
class DecoratorConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    /** @param window   the window whose content border is taken off */
    explicit DecoratorConstrainer (juce::ResizableWindow& window) : owner (window) {}

    /** Called once the window has made its content; null detaches. */
    void setContentComponent (MainContentComponent* content) noexcept { contentComponent = content; }

    void checkBounds (juce::Rectangle<int>& bounds,
                      const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits,
                      bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    juce::ResizableWindow& owner;
    MainContentComponent* contentComponent = nullptr;
};
}
