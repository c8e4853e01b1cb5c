#pragma once

#include "rui_components/ResizableImageComponent.h"

/** The frame values a slider's range is mapped onto (start, end inclusive). */
struct FrameRange
{
    double start = 0.0;
    double end = 0.0;
};

/** A skinned control that shows one picture of a pre-rendered sequence per
    value step: the common behaviour of the knob and the fader, which differ
    only in how the control factory sets them up.

    Frame n - 1 of `images` is picture n of the sequence folder, in both
    resolutions; a frame missing in either resolution is left out. The slider
    value is mapped onto `frameRange` (see frameForValue). */
class ResizableImageSequenceComp : public ResizableImageComponent,
                                   public juce::Slider::Listener
{
public:
    ResizableImageSequenceComp (const juce::String& name, GuiXmlParser& parser, GuiFactory* factory);
    ~ResizableImageSequenceComp() override;

    /** Base placement, the slider over the whole control, then the frame. */
    void resized() override;

    /** Loads pictures 1 .. maxValue of the entry's folder ("100" and "200"
        sub-folders), stopping early when asked to. Loader thread. */
    void run() override;

    /** Shows the frame of the slider's value; while loading, only frame 0. */
    void onValueChanged (bool repaintNow) override;

    void sliderValueChanged (juce::Slider*) override;

    /** The frame for `value` of a slider running from `rangeStart` to
        `rangeEnd`, mapped linearly onto `frameRange` and truncated toward
        zero. An empty or reversed slider range gives frame 0 instead of a
        division by zero. Not yet clamped to the loaded frames. */
    static int frameForValue (double value, double rangeStart, double rangeEnd, FrameRange frames);

    /** Start: the entry's minValue; end: its maxValue - 1. Set by the factory. */
    FrameRange frameRange;
};
