#pragma once

#include "rui_components/GuiXmlParser.h"
#include "rui_components/ResizableImageComponent.h"
#include "support/MouseEvents.h"
#include "support/PumpUntil.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ruitest
{
/** The colour of frame `frame` of a fixture sequence: 1x pictures are
    reddish, 2x pictures greenish, and the blue channel counts frames. */
juce::Colour frameColour (int frame, bool twoX);

/** The program's resources folder, filled with fixture pictures while the
    fixture lives and removed afterwards (it lies in the test's scratch
    folder). Pictures are solid-colour PNGs. */
class SkinFixture
{
public:
    SkinFixture();
    ~SkinFixture();

    juce::File root() const;

    /** Writes a solid PNG of the given size at `relativePath`. */
    void writePicture (const juce::String& relativePath, int width, int height, juce::Colour colour) const;

    /** Writes pictures 1..frames into <folder>/100 (w x h) and <folder>/200 (2w x 2h). */
    void writeSequence (const juce::String& folder, int frames, int width, int height) const;

    /** Writes a button's on/off pictures under Images/Buttons/100|200/<stem>_On|_Off.png. */
    void writeButton (const juce::String& stem, int width, int height) const;
};

using testsupport::pumpUntil;

/** A parser filled from `xml` (a whole document). */
GuiXmlParser parserFor (const juce::String& xml);

/** The design area every fixture layout uses. */
inline const juce::Rectangle<float> designArea { 0.0f, 0.0f, 1000.0f, 500.0f };

/** One layout pass as the panel runs it: areas, resized(), then the float
    bounds from the scaled position and the current picture's size. */
void place (ResizableImageComponent& control, juce::Rectangle<float> target);

/** The colour at the centre of a snapshot of `component`. */
juce::Colour centreColourOf (juce::Component& component);

using testsupport::mouseEventAt;
}
