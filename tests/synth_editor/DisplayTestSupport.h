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

/** The text a number box's value field shows. */
juce::String shownText (juce::Slider& box);

/** What typing `text` into a number box's value field and pressing return does. */
void type (juce::Slider& box, const juce::String& text);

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
