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

    Frame n - 1 is picture n of the sequence folder; a frame exists when its
    picture is there in both resolutions ("100" and "200"), and only those are
    listed in `images.frames`. The slider value is mapped onto `frameRange`
    (see frameForValue).

    Only the frame shown is decoded: at the first layout pass, and when the
    panel crosses its design width, by the loader (meanwhile the control keeps
    what it showed, the other set's picture standing in at the new size);
    afterwards at once, as the value reaches a frame not yet decoded. Once the
    player starts turning it, the loader decodes the rest of the set in the
    background, nearest frames first, so the turn finds them ready. */
class ResizableImageSequenceComp : public ResizableImageComponent,
                                   public juce::Slider::Listener
{
public:
    ResizableImageSequenceComp (const juce::String& name, GuiXmlParser& parser, GuiFactory* factory);
    ~ResizableImageSequenceComp() override;

    /** Base placement, the slider over the whole control, then the frame. */
    void resized() override;

    /** Shows the frame of the slider's value (nothing before the first
        layout pass). */
    void onValueChanged (bool repaintNow) override;

    void sliderValueChanged (juce::Slider*) override;

    /** The player starts turning: the loader decodes the frames not yet
        decoded, and the factory counts the control among those turned last. */
    void sliderDragStarted (juce::Slider*) override;

    /** `<folder>/100/<frame + 1>.png`, or "200" for the 2x set. */
    juce::File pictureFile (int frame, bool twoX) const override;

    /** The frame for `value` of a slider running from `rangeStart` to
        `rangeEnd`, mapped linearly onto `frameRange` and truncated toward
        zero. An empty or reversed slider range gives frame 0 instead of a
        division by zero. Not yet clamped to the frames there are. */
    static int frameForValue (double value, double rangeStart, double rangeEnd, FrameRange frames);

    /** Start: the entry's minValue; end: its maxValue - 1. Set by the factory. */
    FrameRange frameRange;

private:
    /** The picture to show for `frame`, and whether it is of the set in use
        (else a stand-in, null when nothing can stand in while the set is on
        its way). */
    std::pair<juce::Image, bool> choosePicture (int frame);

    juce::File folder;
    juce::Image displayedFrom;
};
