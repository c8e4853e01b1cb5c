#pragma once

#include "rui_components/ResizableImageComponent.h"

/** The mapping overlay that frames one control while a mapping mode is active
    (layout style "imageOverlay"; the main component makes one per knob).

    It draws a translucent magenta ellipse over a knob, a rectangle over
    anything else, with a thicker outline once the framed control is assigned
    (`mappingState` 2 or more; the mapping code then installs `glowEffect`).
    It never takes mouse clicks, so they reach the control underneath.
    Message thread only. */
class ResizableImageOverlayComp : public ResizableImageComponent,
                                  public juce::Slider::Listener
{
public:
    ResizableImageOverlayComp (const juce::String& name, GuiXmlParser& parser, GuiFactory* factory);
    ~ResizableImageOverlayComp() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** With a linked target, ignores the arguments and frames the target's
        integer bounds: a square with a 10% margin around a knob, a rectangle
        0.1% larger around anything else. */
    void setFloatBounds (float x, float y, float w, float h) override;

    void sliderValueChanged (juce::Slider*) override {}

    ResizableImageComponent* targetControl = nullptr;
    std::unique_ptr<juce::GlowEffect> glowEffect;
    bool drawAsRectangle = true;
    int mappingState = 1;
};
