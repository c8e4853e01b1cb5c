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

/** Waits until the display has made the window of `window` (a component on
    the desktop) the active one, and leaves no component of it with the keys.

    The display makes a window the active one in its own time after the
    window first asks for the keys. The framework then hands the keys to the
    window's component, or, as a page wants none, to its first box the
    player can see, unless a box has them: an activation in the middle of a
    test would give them to a box the test has just left without any. So the
    window asks for the keys here, and the wait lasts until the activation
    has given them to `window`, which wants them meanwhile (nothing else gives
    them to it).

    The framework reads its display connection only when something arrives
    on it: an activation that a query of its own read in passing waits there
    for the next event. Redrawing the window makes one: the display answers
    each drawing when it is done. False when the window never became the
    active one within 10 s. */
bool awaitActivation (juce::Component& window);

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
