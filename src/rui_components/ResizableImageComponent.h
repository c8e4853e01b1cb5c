#pragma once

#include "rui_components/GuiXmlParser.h"
#include "rui_components/MidiFader.h"
#include "rui_components/ResizableImageCompImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class GuiFactory;

/** The base of every skinned control: a picture (or one picture of a sequence)
    placed at a design position of the panel and scaled with it.

    Placement: the owner sets `sourceArea` (the design area) once; at every
    layout pass it sets `targetArea`, calls resized(), which computes `scale`,
    `scaledPosition` and `uses2x`, and then setFloatBounds (scaledPosition,
    scale x picture size / d), d = 2 for the 2x set.

    Loading: controls whose pictures are not in the factory's cache load them
    on a thread of their own (named after the control) while a 100 ms timer
    waits. The loader builds its picture sets privately and hands the finished
    sets over through handOverLoadedImages(); the message thread adopts them
    (adoptLoadedImages) into `images` and into the factory's cache. So
    `images` and the cache are only ever touched by the message thread, and a
    control shows nothing until its set is complete. Loaders check the stop
    request between pictures, so destroying a control mid-load returns quickly.

    Threads: everything except run() is message-thread only. Every class that
    overrides run() must call stopLoading() first thing in its destructor, so
    the loader has ended before the object starts coming apart. */
class ResizableImageComponent : public juce::Component,
                                public juce::ChangeBroadcaster,
                                public juce::Timer,
                                public juce::Thread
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

    /** Polls the loader: once it has ended, stops the timer, adopts the loaded
        pictures and shows the current frame. */
    void timerCallback() override;

    /** The loader thread body; the base loads nothing. */
    void run() override {}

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

    /** Starts the loader thread and the 100 ms polling timer. */
    void startLoading();

    /** Asks the loader to stop and waits for it. Safe to call repeatedly. */
    void stopLoading();

    /** True while pictures are being loaded and not yet adopted. */
    bool isLoading() const;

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

protected:
    /** Called by a loader at its end with the complete picture sets; the
        message thread picks them up in adoptLoadedImages. Loader thread. */
    void handOverLoadedImages (ResizableImageCompImages loaded);

    /** Moves finished pictures into `images` and the factory's cache.
        Message thread; does nothing when no finished set is waiting. */
    void adoptLoadedImages();

    /** The base placement: `scale`, `scaledPosition` and `uses2x` from the
        source and target areas and the placement flags. */
    void computePlacement();

    /** Draws `picture` stretched exactly into `floatBounds`. */
    void drawIntoFloatBounds (juce::Graphics& g, const juce::Image& picture) const;

private:
    juce::CriticalSection handOverLock;
    std::optional<ResizableImageCompImages> loadedImages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageComponent)
};
