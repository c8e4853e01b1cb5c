#pragma once

#include "rui_components/SkinFixture.h"
#include "support/MouseEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace displaytest
{
using ruitest::pumpUntil;
using testsupport::deliverPending;

/** A left-button press at `downAt`, then drag events through `dragTo` (each
    given in the component's coordinates), then the release at the last point:
    what a player's drag delivers to the component. */
void dragMouse (juce::Component& component, juce::Point<float> downAt, std::initializer_list<juce::Point<float>> dragTo);

/** A number box's value field (the slider's own text box), or null. */
juce::Label* valueField (juce::Slider& box);

/** The text a number box's value field shows. */
juce::String shownText (juce::Slider& box);

/** What typing `text` into a number box's value field and pressing return does. */
void type (juce::Slider& box, const juce::String& text);

/** Makes the window of `window` (a component on the desktop) the active one
    (`testsupport::activateWindow`) and leaves no component of it with the
    keys: the test chooses who gets them. The window itself takes the keys
    the activation hands over, so that no box of a page that wants none
    gets them, and gains or loses a frame, on the way. False when the window
    could not be made the active one. */
bool activateWindowWithoutKeys (juce::Component& window);

/** What the player would call `c`: a switch, a drop-down box or a number
    box (the display's only shown sliders; `c` may be part of one) with what
    it shows, else its type and name. */
juce::String describe (juce::Component& c);

/** True when the two pictures have the same size and every pixel alike. */
bool samePixels (const juce::Image& a, const juce::Image& b);

/** Keeps a picture of `component` as the player sees it, named `fileName`,
    in the test program's screenshot folder of the build. */
void keepPicture (juce::Component& component, const juce::String& fileName);

/** The colour at a pixel of a snapshot of `component`. */
juce::Colour pixelOf (juce::Component& component, int x, int y);

/** The program's resources folder in the test's scratch folder (see
    `ruitest::SkinFixture`). With `withSkin`, its "Images" is the skin the
    build stages (a link, never written to). */
class ResourcesFixture : public ruitest::SkinFixture
{
public:
    explicit ResourcesFixture (bool withSkin = true);
    ~ResourcesFixture();
};
}
