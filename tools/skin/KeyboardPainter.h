#pragma once

#include "PictureWriter.h"

namespace velmora::skin
{

/** Writes every key's released and pressed picture ("Images/Keyboard/Normal/keyN/100/keyN.png",
    ".../Down/...", and the 200 folders), the back panel and the note-key holder. Each key
    picture has the size its layout entry is drawn and hit-tested at. */
void paintKeyboard (PictureWriter& writer);

/** One key at 1x units; also used by the contact sheet. */
void drawKey (juce::Graphics& g, float w, float h, bool black, bool pressed);

/** The back panel the keys lie on. */
void drawKeyboardBackPanel (juce::Graphics& g, float w, float h);

} // namespace velmora::skin
