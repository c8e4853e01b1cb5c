#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace standalone
{
class MainContentComponent;

/** The main window's bounds constrainer: it lets the editor's own
    constrainer decide every window size, applied to the window's content
    area (the window minus its title bar and frame), and keeps the edge
    opposite a dragged one where it was.

    While the frame is dragged (between `resizeStart` and `resizeEnd`) the
    dragged edges go where the pointer has moved since the press, from the
    window's bounds at the press; the opposite edges stay at those bounds,
    and a dragged top edge stops at the top of the screen's user area, so
    that the title bar stays on the screen. The bounds the frame asks for are
    not used then: it works them out from where the window system last said
    the window was, which lags behind the window's own moves (a top or left
    edge would run away from the pointer, or the opposite edge move).

    Without content, editor or editor constrainer it is a plain constrainer
    with the framework's default limits. Message thread only.
*/
class DecoratorConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    /** Where the pointer is on the screen: now, and at the last press of a
        mouse button. Empty functions are the desktop's own readings; tests
        hand in their own. */
    struct Pointer
    {
        std::function<juce::Point<int>()> now;
        std::function<juce::Point<int>()> atLastPress;
    };

    /** @param window   the window whose content border is taken off and
                        whose frame is dragged */
    explicit DecoratorConstrainer (juce::ResizableWindow& window, Pointer pointer = {});

    /** Called once the window has made its content; null detaches. */
    void setContentComponent (MainContentComponent* content) noexcept { contentComponent = content; }

    /** A frame drag begins: the window's bounds and the pointer's press. */
    void resizeStart() override;

    /** The drag ends: the window is placed once more for where the pointer
        came to rest, which the last move of the drag may not have told. */
    void resizeEnd() override;

    void checkBounds (juce::Rectangle<int>& bounds,
                      const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits,
                      bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    struct Edges
    {
        bool top = false, left = false, bottom = false, right = false;

        bool any() const noexcept { return top || left || bottom || right; }
    };

    struct Drag
    {
        juce::Rectangle<int> boundsAtPress;
        juce::Point<int> pointerAtPress;
        Edges edges; ///< as the frame last reported them
    };

    /** The bounds at the press with the dragged edges moved as far as the
        pointer has moved since. */
    juce::Rectangle<int> followPointer (const Drag& d) const;

    juce::ResizableWindow& owner;
    Pointer pointer;
    MainContentComponent* contentComponent = nullptr;
    std::optional<Drag> drag;
};
}
