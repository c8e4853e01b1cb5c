#pragma once

#include "PictureWriter.h"

namespace velmora::skin
{

/** Writes the panel background ("Images/Background/background.png" at the design
    canvas size and "background_2x.png"), with every section caption and knob
    label painted in; the display picture ("Images/lcd_display.png", "_2x") and
    the display's separator pictures ("Images/lcdDisplay/<n>.png"). */
void paintPanel (PictureWriter& writer);

} // namespace velmora::skin
