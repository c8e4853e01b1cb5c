#pragma once

#include <juce_graphics/juce_graphics.h>

namespace velmora::skin
{

/** Composes the panel from the staged pictures below `resources`, as the layout
    places them (background, every control at a middle frame, the keyboard with
    a few keys pressed), once at 1x and once at 2x below it, and writes it to `sheet`. */
void writeContactSheet (const juce::File& resources, const juce::File& sheet);

} // namespace velmora::skin
