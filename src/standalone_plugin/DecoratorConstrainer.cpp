#include "standalone_plugin/DecoratorConstrainer.h"

#include "standalone_plugin/MainContentComponent.h"

namespace standalone
{
void DecoratorConstrainer::checkBounds (juce::Rectangle<int>& bounds,
                                        const juce::Rectangle<int>& previousBounds,
                                        const juce::Rectangle<int>& limits,
                                        bool isStretchingTop, bool isStretchingLeft,
                                        bool isStretchingBottom, bool isStretchingRight)
{
    auto* editor = contentComponent != nullptr ? contentComponent->getEditor() : nullptr;
    auto* editorConstrainer = editor != nullptr ? editor->getConstrainer() : nullptr;

    if (editorConstrainer == nullptr)
    {
        ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits,
                                                 isStretchingTop, isStretchingLeft,
                                                 isStretchingBottom, isStretchingRight);
        return;
    }

    const auto border = owner.getContentComponentBorder();
    const auto requestedPosition = bounds.getPosition();

    auto content = border.subtractedFrom (bounds);
    editorConstrainer->checkBounds (content, border.subtractedFrom (previousBounds), limits,
                                    isStretchingTop, isStretchingLeft,
                                    isStretchingBottom, isStretchingRight);

    bounds = border.addedTo (content).withPosition (requestedPosition);

    // The editor may have refused the requested size; the edge the user did
    // not drag stays where it was.
    if (isStretchingTop && ! isStretchingBottom)
        bounds.setY (previousBounds.getBottom() - bounds.getHeight());
    else if (isStretchingBottom && ! isStretchingTop)
        bounds.setY (previousBounds.getY());

    if (isStretchingLeft && ! isStretchingRight)
        bounds.setX (previousBounds.getRight() - bounds.getWidth());
    else if (isStretchingRight && ! isStretchingLeft)
        bounds.setX (previousBounds.getX());
}
}
