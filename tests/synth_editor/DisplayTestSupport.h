#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace displaytest
{
/** Pumps the message loop until `done` holds or `timeoutMs` passes. */
bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 5000);

/** Runs the message loop for `ms` milliseconds. */
void pump (int ms = 50);

/** A left-button press at `downAt`, then drag events through `dragTo` (each
    given in the component's coordinates), then the release at the last point:
    what a player's drag delivers to the component. */
void dragMouse (juce::Component& component, juce::Point<float> downAt, std::initializer_list<juce::Point<float>> dragTo);

/** A mouse event on `component` at `position`, pressed at `downAt`. */
juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::Point<float> downAt,
                             bool dragged = false);

/** The colour at a pixel of a snapshot of `component`. */
juce::Colour pixelOf (juce::Component& component, int x, int y);
}

namespace displaytest
{
/** Points the program's resources folder at a scratch folder for the
    fixture's lifetime. With `withSkin`, the folder's "Images" is the skin the
    build stages (a link, never written to). */
class ResourcesFixture
{
public:
    explicit ResourcesFixture (bool withSkin = true);
    ~ResourcesFixture();

    juce::File root() const;

    /** Writes a solid PNG of the given size at `relativePath`. */
    void writePicture (const juce::String& relativePath, int width, int height, juce::Colour colour) const;
};
}
