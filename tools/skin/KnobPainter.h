#pragma once

#include "PictureWriter.h"

namespace velmora::skin
{

/** Writes the filmstrip of every knob folder (64 frames, minimum to maximum
    angle) and of both wheels (63 frames; the pitch wheel rests on frame 31),
    as "<folder>/100/<n>.png" and "<folder>/200/<n>.png", n counted from 1.

    The static body of each knob is drawn once per resolution and every frame
    only adds its value ring and pointer, which keeps the ~4000 files cheap.
*/
void paintKnobsAndWheels (PictureWriter& writer);

/** One knob frame at 1x units; `proportion` 0..1 from the left stop. Used by the contact sheet too. */
void drawKnobBody (juce::Graphics& g, float size);
void drawKnobValue (juce::Graphics& g, float size, float proportion, bool bipolar);

} // namespace velmora::skin
