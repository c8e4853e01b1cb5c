#pragma once

#include "rui_components/MidiButton.h"
#include "rui_components/ResizableImageComponent.h"

#include <array>

/** The skinned on/off button (layout style "imageButton").

    The inner MidiButton covers the control, takes the clicks and holds the
    toggle state and radio group; the control draws the picture the inner
    button's state calls for. Frames of `images`: 0 off, 1 on, 2 off pressed,
    3 on pressed. The pictures are rescaled like the knobs' (size / d x scale),
    so they stay sharp at large sizes, and installed into the inner button at
    most once per layout pass.

    The four pictures of the set in use come from the loader at the first
    layout pass and when the panel crosses its design width (meanwhile the
    other set's pictures stand in at the new size); the other set is then let
    go of. */
class ResizableImageButtonComp : public ResizableImageComponent,
                                 public juce::Button::Listener
{
public:
    ResizableImageButtonComp (const juce::String& name, GuiXmlParser& parser, GuiFactory* factory);
    ~ResizableImageButtonComp() override;

    /** Draws the inner button's current picture into `floatBounds`, at 40%
        opacity while the control (or a parent) is disabled. */
    void paint (juce::Graphics& g) override;

    /** Marks the pictures for refresh, places the control, covers it with the
        inner button and installs pictures for the new scale. */
    void resized() override;

    void setFloatBounds (float x, float y, float w, float h) override;

    /** Waits for the loader, then adopts and installs its pictures. */
    void timerCallback() override;

    /** Installs the state pictures of the set in use into the inner button. */
    void onValueChanged (bool repaintNow) override;

    void buttonClicked (juce::Button*) override;

    /** Frame 0 the off picture, 1 the on picture, 2 the off pressed picture
        and 3 the on pressed picture (each the plain picture of its state when
        the entry names none or it is missing); every "_x_" of the entry's
        paths replaced by "100" or "200". */
    juce::File pictureFile (int frame, bool twoX) const override;

    /** True when the entry's 1x off picture exists: without it the button
        has no pictures at all. */
    bool hasPictures() const;

    MidiButton innerButton;

private:
    enum class Installed
    {
        nothing,
        standIns,
        pictures
    };

    std::array<juce::String, 4> paths;
    Installed installed = Installed::nothing;
    bool installedTwoX = false;
};
