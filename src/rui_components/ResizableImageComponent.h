#pragma once

#include "rui_components/GuiXmlParser.h"
#include "rui_components/MidiFader.h"
#include "rui_components/PictureLoader.h"
#include "rui_components/ResizableImageCompImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>
#include <utility>
#include <vector>

class GuiFactory;

/** The base of every skinned control: a picture (or one picture of a sequence)
    placed at a design position of the panel and scaled with it.

    Placement: the owner sets `sourceArea` (the design area) once; at every
    layout pass it sets `targetArea`, calls resized(), which computes `scale`,
    `scaledPosition` and `uses2x`, and then setFloatBounds (scaledPosition,
    scale x picture size / d), d = 2 for the 2x set.

    Pictures are decoded when they are first shown and kept only while the
    shown size uses them. Before its first layout pass a control decodes
    nothing. The first pictures of a set (at the first layout pass, and when
    the panel crosses its design width) come from the control's loader thread,
    named after the control: the message thread asks for frames
    (requestPictures), the loader decodes them and hands them over, and the
    message thread adopts them (adoptLoadedImages) into `images` and into the
    factory's cache, polled by a 100 ms timer. So `images` and the cache are
    only ever touched by the message thread. A request carries the files of
    its frames (pictureFile, asked on the message thread), so the loader
    calls nothing on the control and never waits on it. Once a set is shown, a frame it
    lacks (a knob turned to a new step) is decoded at once on the message
    thread (pictureNow): one small picture, so a turn never waits. Switching
    sets, a control lets go of the other set (letGoOfSet).

    Threads: everything is message-thread only; the loader runs in a
    PictureLoader. Destroying a control waits for its loader only a bounded
    time (see PictureLoader::stop), shorter inside a closing window's bound
    (see ClosingBound). The loader touches nothing of the control, so a
    derived control need not stop it before its own parts go. */
class ResizableImageComponent : public juce::Component,
                                public juce::ChangeBroadcaster,
                                public juce::Timer
{
public:
    ResizableImageComponent (const juce::String& name, GuiXmlParser& parser, GuiFactory* factory);
    ~ResizableImageComponent() override;

    /** The component the editor binds the parameter to. */
    virtual juce::Component* getOwnedComponent() { return &ownedFader; }
    virtual MidiFader* getOwnedFader() { return &ownedFader; }

    /** Stores the fractional bounds the picture is drawn into and sets the
        integer bounds to their smallest enclosing rectangle. */
    virtual void setFloatBounds (float x, float y, float w, float h);

    /** Polls the loader: once it has ended, adopts what it decoded; then
        starts it again for requests it did not see, or stops the timer and
        shows the current frame. */
    void timerCallback() override;

    /** Shows the frame for the current value; nothing in the base. */
    virtual void onValueChanged (bool repaintNow);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** `currentImage` rescaled to the placed size, see rescaledForLayout. */
    juce::Image getRescaledImage() const;

    /** `picture` resampled (high quality) to its size / d x `scale`, each side
        truncated, d = 2 for the 2x set. Null when the picture is null or the
        size truncates to nothing. */
    juce::Image rescaledForLayout (const juce::Image& picture) const;

    /** Asks the loader for `frames` of one set (those already held or asked
        for are left out) and makes sure the loader and its timer run. */
    void requestPictures (bool twoX, std::vector<int> frames);

    /** Asks the loader to stop and waits for it, a bounded time. Safe to
        call repeatedly. */
    void stopLoading();

    /** True while pictures are being loaded and not yet adopted. */
    bool isLoading() const;

    /** True while the loader thread runs (its pictures may not be adopted yet). */
    bool isLoaderRunning() const { return loader.isRunning(); }

    /** Moves the frames the loader has handed over into `images` and the
        factory's cache. Message thread; cheap when nothing is waiting. */
    void adoptLoadedImages();

    /** Drops every picture of one set, here and in the factory's cache. */
    void letGoOfSet (bool twoX);

    /** Drops every decoded frame but `keep`, here and in the factory's cache. */
    void letGoOfFramesExcept (int keep);

    /** True once a layout pass has given the control a source and a target area. */
    bool isPlaced() const { return placed; }

    /** The file of frame `frame` in one resolution; none in the base.
        Message thread. */
    virtual juce::File pictureFile (int frame, bool twoX) const;

    juce::Point<float> designPosition { 100.0f, 100.0f };
    juce::Point<float> scale { 1.0f, 1.0f };
    juce::Rectangle<float> floatBounds { 1.0f, 1.0f, 1.0f, 1.0f };
    juce::Point<float> scaledPosition;
    ResizableImageCompImages images;
    GuiFactory* factory = nullptr;
    MidiFader ownedFader;
    int currentFrame = 0;
    int lastFrame = -1;
    juce::Image currentImage;
    juce::Image displayedImage;
    bool uses2x = false;
    bool hasOverlay = false;
    int style = 1;
    juce::String paramName;
    juce::String controlName;
    GuiXmlParser* parser = nullptr;
    juce::Point<float> lastScale { 2.0f, 2.0f };
    int placement = juce::RectanglePlacement::centred;
    juce::Rectangle<float> sourceArea;
    juce::Rectangle<float> targetArea;
    juce::Component* mappingOverlay = nullptr;
    bool midiMapped = false;
    bool macroMapped = false;

    /** The name its loader thread runs under: the name it was made with. */
    const juce::String& getThreadName() const noexcept { return loader.getThreadName(); }

protected:
    /** A frame of one set if it has been decoded: this control's, else the
        factory cache's (a namesake may have decoded it), copied here. Null
        both when it was decoded without a picture and when it was not
        decoded; `isHeld` tells which. */
    juce::Image heldPicture (int frame, bool twoX);
    bool isHeld (int frame, bool twoX) const;

    /** A frame of one set: held, or decoded now on the message thread and
        kept. A listed frame that turns out unreadable leaves `frames`. */
    juce::Image pictureNow (int frame, bool twoX);

    /** A frame of one set: held, or kept now as a picture that is decoded
        when something first draws it (for holders whose pictures only place
        them). */
    juce::Image pictureWhenDrawn (int frame, bool twoX);

    /** A stand-in for a frame of one set while that set is being loaded: the
        other set's picture of it, resampled to this set's pixel size (so the
        placement is right); null when the other set lacks it too. */
    juce::Image standIn (int frame, bool twoX);

    /** True while a frame of this set asked of the loader has not arrived. */
    bool isAwaiting (bool twoX) const;

    /** The base placement: `scale`, `scaledPosition` and `uses2x` from the
        source and target areas and the placement flags. */
    void computePlacement();

    /** Draws `picture` stretched exactly into `floatBounds`. */
    void drawIntoFloatBounds (juce::Graphics& g, const juce::Image& picture) const;

    /** A frame exists in both sets or in neither (a knob's sequence): one
        that cannot be read in either leaves `frames`. */
    bool framesComeInBothSets = false;

private:
    void keep (int frame, bool twoX, const juce::Image& picture);
    void forgetUnreadableFrame (int frame);

    PictureLoader loader;
    std::set<std::pair<bool, int>> asked;
    bool placed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageComponent)
};
