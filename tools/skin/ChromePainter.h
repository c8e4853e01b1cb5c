#pragma once

#include "PictureWriter.h"

namespace velmora::skin
{

/** Writes the pictures around the panel: splash, window title-bar buttons,
    dialog background and close icons, header and preset-strip icons, the preset
    browser's icons and the type icons, and the synth option list with its XML.
    Pictures named "@2x" also get their 1x companion without the suffix. */
void paintChrome (PictureWriter& writer);

} // namespace velmora::skin
