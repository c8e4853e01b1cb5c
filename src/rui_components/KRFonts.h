#pragma once

#include <juce_graphics/juce_graphics.h>

namespace rui_components
{
/** The three typefaces built into the program, so no text depends on the
    fonts a machine happens to have for what they cover (Latin-1). Each
    character they lack (Cyrillic, Greek, Hebrew, Japanese, Latin Extended,
    ...) is drawn from a wide fallback font of the system instead (see
    FallbackTypeface); without those fonts such characters show as the
    face's placeholder, and nothing else changes.

    Each operation returns a copy of one process-wide font made from the
    embedded font file on the first call (thread-safe one-time set-up) and
    kept until JUCE shuts down. The copy has the framework's defaults for
    a font made from a typeface: height 14, no extra kerning, horizontal
    scale 1. Callers change their copy freely: JUCE fonts copy on write,
    so the shared font never changes. Callable from any thread. */
struct KRFonts
{
    KRFonts() = delete;

    /** The regular sans-serif face (font key "Myriad"). */
    static juce::Font getMyriadProFont();

    /** The bold face of the same family. */
    static juce::Font getMyriadProBoldFont();

    /** The pixel face (font key "FreePixel"). */
    static juce::Font getFreePixelRegular();
};
}
