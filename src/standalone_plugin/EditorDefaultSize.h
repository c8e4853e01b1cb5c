#pragma once

#include <juce_graphics/juce_graphics.h>

namespace KRPluginCore
{
/** What a host's window may ask of the product's editor beyond the
    framework's calls: the size the editor opens at when the processor keeps
    no size of its own. The standalone window gives this size back at the
    first press of its maximise button when it starts filling its display
    without the bounds it had before it was maximised. Message thread. */
class EditorDefaultSize
{
public:
    virtual ~EditorDefaultSize() = default;

    /** Width and height in pixels, for the desktop's current screens. */
    virtual juce::Point<int> getDefaultSize() const = 0;
};
} // namespace KRPluginCore
