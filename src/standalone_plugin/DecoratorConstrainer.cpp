/*
 * Carries out the drag-following constraint: resizeStart records the window's bounds and the
 * pointer at the press, checkBounds rebuilds each frame request from that record through
 * followPointer before the editor's constrainer sizes the content area, and resizeEnd places the
 * window once more and clears the record. Only between those two calls are the requested bounds
 * replaced; outside them checkBounds applies just the editor sizing and the edge anchoring.
 */
#include "standalone_plugin/DecoratorConstrainer.h"

#include "standalone_plugin/MainContentComponent.h"

namespace standalone
{
DecoratorConstrainer::DecoratorConstrainer (juce::ResizableWindow& window, Pointer pointerToFollow)
    : owner (window),
      pointer (std::move (pointerToFollow))
{
    // The desktop asks the window system where the pointer is; the press is
    // where the framework saw it, while the window was still at rest.
    if (! pointer.now)
        pointer.now = [] { return juce::Desktop::getMousePosition(); };

    if (! pointer.atLastPress)
        pointer.atLastPress = [] { return juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownPosition().roundToInt(); };
}

void DecoratorConstrainer::resizeStart()
{
    // The edges stay unset until checkBounds reports them, so a press that stretches nothing
    // leaves resizeEnd only clearing the drag.
    drag = Drag { owner.getBounds(), pointer.atLastPress(), {} };
}

void DecoratorConstrainer::resizeEnd()
{
    if (drag && drag->edges.any())
    {
        const auto edges = drag->edges;
        // setBoundsForComponent runs checkBounds again with these edges while the drag is still
        // held, so the last placement gets the same screen-top stop and editor sizing as the moves
        // did.
        setBoundsForComponent (&owner, followPointer (*drag), edges.top, edges.left, edges.bottom, edges.right);
    }

    // Cleared only after that placement, since its checkBounds still reads the drag.
    drag.reset();
}

juce::Rectangle<int> DecoratorConstrainer::followPointer (const Drag& d) const
{
    // Only one edge per axis moves, top and left winning when both are reported. With bounds
    // (0,0,400,300), a press at (100,50), the pointer now at (130,40), and top and right dragged,
    // moved is (30,-10), giving y -10, height 310 and width 430.
    const auto moved = pointer.now() - d.pointerAtPress;
    auto bounds = d.boundsAtPress;

    if (d.edges.top)
        bounds.setTop (bounds.getY() + moved.y);
    else if (d.edges.bottom)
        bounds.setBottom (bounds.getBottom() + moved.y);

    if (d.edges.left)
        bounds.setLeft (bounds.getX() + moved.x);
    else if (d.edges.right)
        bounds.setRight (bounds.getRight() + moved.x);

    return bounds;
}

void DecoratorConstrainer::checkBounds (juce::Rectangle<int>& bounds,
                                        const juce::Rectangle<int>& previousBounds,
                                        const juce::Rectangle<int>& limits,
                                        bool isStretchingTop, bool isStretchingLeft,
                                        bool isStretchingBottom, bool isStretchingRight)
{
    const Edges edges { isStretchingTop, isStretchingLeft, isStretchingBottom, isStretchingRight };
    auto previous = previousBounds;

    if (drag && edges.any())
    {
        drag->edges = edges;
        bounds = followPointer (*drag);
        // The fixed edges are measured from the bounds at the press, not from the lagging bounds
        // the frame passed in.
        previous = drag->boundsAtPress;

        // An empty limits rectangle skips the stop.
        if (edges.top && ! limits.isEmpty() && bounds.getY() < limits.getY())
            bounds.setTop (limits.getY());
    }

    auto* editor = contentComponent != nullptr ? contentComponent->getEditor() : nullptr;
    auto* editorConstrainer = editor != nullptr ? editor->getConstrainer() : nullptr;

    if (editorConstrainer == nullptr)
    {
        ComponentBoundsConstrainer::checkBounds (bounds, previous, limits,
                                                 isStretchingTop, isStretchingLeft,
                                                 isStretchingBottom, isStretchingRight);
        return;
    }

    const auto border = owner.getContentComponentBorder();
    const auto requestedPosition = bounds.getPosition();

    auto content = border.subtractedFrom (bounds);
    editorConstrainer->checkBounds (content, border.subtractedFrom (previous), limits,
                                    isStretchingTop, isStretchingLeft,
                                    isStretchingBottom, isStretchingRight);

    // Only the size the editor allowed is kept; the border is added back at the requested
    // position. For example, with the previous right edge at 500, the left edge dragged and an
    // allowed width of 300, the anchoring below sets x to 200.
    bounds = border.addedTo (content).withPosition (requestedPosition);

    // The editor may have refused the requested size; the edge the user did
    // not drag stays where it was.
    if (isStretchingTop && ! isStretchingBottom)
        bounds.setY (previous.getBottom() - bounds.getHeight());
    else if (isStretchingBottom && ! isStretchingTop)
        bounds.setY (previous.getY());

    if (isStretchingLeft && ! isStretchingRight)
        bounds.setX (previous.getRight() - bounds.getWidth());
    else if (isStretchingRight && ! isStretchingLeft)
        bounds.setX (previous.getX());
}
}
