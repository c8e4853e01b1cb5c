#pragma once

#include "PictureWriter.h"
#include "SkinTable.h"

namespace velmora::skin
{

/** Writes the on and off picture of every button stem of the table into
    "Images/Buttons/100/" and ".../200/" ("<stem>_On.png", "<stem>_Off.png"). */
void paintButtons (PictureWriter& writer);

/** One button state at 1x units; also used by the contact sheet. */
void drawButton (juce::Graphics& g, float w, float h, ButtonLook look, bool on);

} // namespace velmora::skin
