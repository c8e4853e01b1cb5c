#include "rui_components/ResizableImageSequenceComp.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/KRConstants.h"
#include "rui_components/SkinPictures.h"

#include <algorithm>
#include <cstdlib>

using rui_components::KRConstants;

ResizableImageSequenceComp::ResizableImageSequenceComp (const juce::String& name, GuiXmlParser& layoutParser, GuiFactory* owningFactory)
    : ResizableImageComponent (name, layoutParser, owningFactory),
      folder (SkinPictures::resolve (layoutParser.getData (name).image))
{
    framesComeInBothSets = true;
}

ResizableImageSequenceComp::~ResizableImageSequenceComp()
{
    // ownedFader belongs to the base part, which is destroyed after this one, so the listener is
    // removed here to stop callbacks into a half-destroyed object.
    ownedFader.removeListener (this);
}

void ResizableImageSequenceComp::resized()
{
    ResizableImageComponent::resized();
    ownedFader.setBounds (getLocalBounds());
    // Passing false means no extra repaint is requested here.
    onValueChanged (false);
}

juce::File ResizableImageSequenceComp::pictureFile (int frame, bool twoX) const
{
    return folder.getChildFile (twoX ? KRConstants::ASSETS_2X_FOLDER_VALUE : KRConstants::ASSETS_1X_FOLDER_VALUE)
        .getChildFile (juce::String (frame + 1) + ".png");
}

int ResizableImageSequenceComp::frameForValue (double value, double rangeStart, double rangeEnd, FrameRange frames)
{
    if (rangeEnd <= rangeStart)
        return 0;

    // A value of 0.5 on a 0..1 slider onto frames 0..63 gives 31.5, truncated to 31; a value of 1
    // gives 63, and a value of -1.2 gives -1.
    const auto f = (value - rangeStart) * (frames.end - frames.start) / (rangeEnd - rangeStart) + frames.start;
    return (int) f;
}

void ResizableImageSequenceComp::onValueChanged (bool repaintNow)
{
    if (images.frames.empty() || ! isPlaced())
        return;

    adoptLoadedImages();

    const auto f = frameForValue (ownedFader.getValue(), ownedFader.getMinimum(), ownedFader.getMaximum(), frameRange);
    // Negative results become 0, and results past the end become the last index: f = 70 with 64
    // frames gives 63.
    const auto frame = f < 0 ? 0 : juce::jmin (f, (int) images.frames.size() - 1);
    const auto [picture, fromSetInUse] = choosePicture (frame);

    // The set is on its way and nothing stands in: what shows stays.
    if (! picture.isValid() && ! fromSetInUse)
        return;

    currentFrame = frame;
    currentImage = picture;

    // Comparing pixel data means a picture decoded anew for the same frame still rebuilds the
    // rescaled image.
    if (scale != lastScale || lastFrame != currentFrame || displayedFrom.getPixelData() != picture.getPixelData())
    {
        lastFrame = currentFrame;
        displayedImage = getRescaledImage();
        displayedFrom = picture;
        lastScale = scale;
    }

    // Once a picture of the set in use is shown, the other resolution's pictures, if any are held,
    // are let go of.
    if (fromSetInUse && ! images.pictures (! uses2x).empty())
        letGoOfSet (! uses2x);

    if (repaintNow)
        repaint();
}

std::pair<juce::Image, bool> ResizableImageSequenceComp::choosePicture (int frame)
{
    const auto twoX = uses2x;

    // A value past the frames there are, or on one that is missing, shows nothing.
    if (images.frames.count (frame) == 0)
        return { juce::Image(), true };

    // Once the set shows, a step to a frame not yet decoded decodes it now:
    // one small picture, quicker than waiting for the loader.
    if (! images.pictures (twoX).empty() || isHeld (frame, twoX))
        return { pictureNow (frame, twoX), true };

    requestPictures (twoX, { frame });
    return { standIn (frame, twoX), false };
}

void ResizableImageSequenceComp::sliderValueChanged (juce::Slider*)
{
    onValueChanged (false);
}

void ResizableImageSequenceComp::sliderDragStarted (juce::Slider*)
{
    if (! isPlaced() || images.frames.empty())
        return;

    std::vector<int> missing;

    // Ties keep the order of images.frames: with currentFrame 10 and frames in ascending order,
    // the queue runs 9, 11, 8, 12 and so on.
    for (const auto frame : images.frames)
        if (! isHeld (frame, uses2x))
            missing.push_back (frame);

    // The frames next to the one shown first: a turn reaches them first.
    std::stable_sort (missing.begin(), missing.end(),
                      [this] (int a, int b) { return std::abs (a - currentFrame) < std::abs (b - currentFrame); });
    requestPictures (uses2x, std::move (missing));

    // A control is counted among those turned only when it has a factory and a name.
    if (factory != nullptr && controlName.isNotEmpty())
        factory->noteTurned (controlName);
}
