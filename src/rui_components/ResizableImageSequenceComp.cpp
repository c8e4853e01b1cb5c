#include "rui_components/ResizableImageSequenceComp.h"

#include "rui_components/KRConstants.h"
#include "rui_components/SkinPictures.h"

#include <cmath>

using rui_components::KRConstants;

ResizableImageSequenceComp::ResizableImageSequenceComp (const juce::String& name, GuiXmlParser& layoutParser, GuiFactory* owningFactory)
    : ResizableImageComponent (name, layoutParser, owningFactory)
{
}

ResizableImageSequenceComp::~ResizableImageSequenceComp()
{
    stopLoading();
    ownedFader.removeListener (this);
}

void ResizableImageSequenceComp::resized()
{
    ResizableImageComponent::resized();
    ownedFader.setBounds (getLocalBounds());
    onValueChanged (false);
}

void ResizableImageSequenceComp::run()
{
    const auto data = parser->getData (controlName);
    const auto folder = SkinPictures::resolve (data.image);
    ResizableImageCompImages loaded;

    for (int n = 1; (float) (n - 1) < data.maxValue; ++n)
    {
        if (threadShouldExit())
            return;

        const auto fileName = juce::String (n) + ".png";
        auto picture1x = SkinPictures::loadFile (folder.getChildFile (KRConstants::ASSETS_1X_FOLDER_VALUE).getChildFile (fileName));
        auto picture2x = SkinPictures::loadFile (folder.getChildFile (KRConstants::ASSETS_2X_FOLDER_VALUE).getChildFile (fileName));

        if (picture1x.isValid() && picture2x.isValid())
        {
            loaded.images1x[n - 1] = std::move (picture1x);
            loaded.images2x[n - 1] = std::move (picture2x);
        }
    }

    handOverLoadedImages (std::move (loaded));
}

int ResizableImageSequenceComp::frameForValue (double value, double rangeStart, double rangeEnd, FrameRange frames)
{
    if (rangeEnd <= rangeStart)
        return 0;

    const auto f = (value - rangeStart) * (frames.end - frames.start) / (rangeEnd - rangeStart) + frames.start;
    return (int) f;
}

void ResizableImageSequenceComp::onValueChanged (bool repaintNow)
{
    if (images.images1x.empty())
        return;

    const auto& set = uses2x ? images.images2x : images.images1x;

    const auto pictureFor = [&set] (int frame) {
        const auto found = set.find (frame);
        return found != set.end() ? found->second : juce::Image();
    };

    if (isThreadRunning())
    {
        currentImage = pictureFor (0);

        if (getWidth() >= 6 && getHeight() >= 6)
            displayedImage = getRescaledImage();

        lastScale = scale;
        return;
    }

    const auto f = frameForValue (ownedFader.getValue(), ownedFader.getMinimum(), ownedFader.getMaximum(), frameRange);
    currentFrame = f < 0 ? 0 : juce::jmin (f, (int) set.size() - 1);
    currentImage = pictureFor (currentFrame);

    if (scale != lastScale || lastFrame != currentFrame)
    {
        lastFrame = currentFrame;
        displayedImage = getRescaledImage();
        lastScale = scale;
    }

    if (repaintNow)
        repaint();
}

void ResizableImageSequenceComp::sliderValueChanged (juce::Slider*)
{
    onValueChanged (false);
}
