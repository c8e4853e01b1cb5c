#include "rui_components/ResizableImageComponent.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/SkinPictures.h"

#include <cmath>

ResizableImageComponent::ResizableImageComponent (const juce::String& name, GuiXmlParser& layoutParser, GuiFactory* owningFactory)
    : juce::Thread (name),
      factory (owningFactory),
      parser (&layoutParser)
{
    const auto data = layoutParser.getData (name);

    style = data.style;
    hasOverlay = false;

    // Only background pictures and plain controls name a file here; knobs,
    // faders and keys name a folder and buttons nothing.
    currentImage = SkinPictures::loadFile (SkinPictures::resolve (data.image));

    designPosition = { data.x, data.y };
    scaledPosition = designPosition;
    paramName = data.param;
    controlName = data.name;

    setInterceptsMouseClicks (data.allowMouseClicks, data.allowMouseClicks);

    // Clicks on the value holder reach mouseDown too (MIDI learn listens there).
    ownedFader.addMouseListener (this, true);
}

ResizableImageComponent::~ResizableImageComponent()
{
    stopLoading();
    stopTimer();
    ownedFader.removeMouseListener (this);

    // A loader that finished before its result was picked up still fills the
    // cache, so the next editor does not load the same pictures again.
    adoptLoadedImages();

    if (factory != nullptr)
        factory->forgetComponent (this);
}

void ResizableImageComponent::setFloatBounds (float x, float y, float w, float h)
{
    floatBounds = { x, y, w, h };

    const auto left = std::floor (x);
    const auto top = std::floor (y);
    setBounds ((int) left, (int) top,
               (int) (std::ceil (x + w) - left),
               (int) (std::ceil (y + h) - top));
}

void ResizableImageComponent::timerCallback()
{
    if (isThreadRunning())
        return;

    stopTimer();
    adoptLoadedImages();
    onValueChanged (true);
}

void ResizableImageComponent::onValueChanged (bool) {}

void ResizableImageComponent::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    sendChangeMessage();
}

void ResizableImageComponent::paint (juce::Graphics& g)
{
    drawIntoFloatBounds (g, displayedImage);
}

void ResizableImageComponent::drawIntoFloatBounds (juce::Graphics& g, const juce::Image& picture) const
{
    if (! picture.isValid() || picture.getWidth() <= 0 || picture.getHeight() <= 0)
        return;

    const auto transform = juce::AffineTransform::scale (floatBounds.getWidth() / (float) picture.getWidth(),
                                                         floatBounds.getHeight() / (float) picture.getHeight())
                               .translated (floatBounds.getX() - (float) getX(),
                                            floatBounds.getY() - (float) getY());
    g.drawImageTransformed (picture, transform);
}

void ResizableImageComponent::resized()
{
    computePlacement();
}

void ResizableImageComponent::computePlacement()
{
    const auto sw = sourceArea.getWidth();
    const auto sh = sourceArea.getHeight();
    const auto tw = targetArea.getWidth();
    const auto th = targetArea.getHeight();

    if (sw > 0.0f && sh > 0.0f && tw > 0.0f && th > 0.0f)
    {
        const auto rx = tw / sw;
        const auto ry = th / sh;
        auto ox = targetArea.getX();
        auto oy = targetArea.getY();

        if ((placement & juce::RectanglePlacement::stretchToFit) != 0)
        {
            scale = { rx, ry };
        }
        else
        {
            auto s = (placement & juce::RectanglePlacement::fillDestination) != 0 ? juce::jmax (rx, ry)
                                                                                  : juce::jmin (rx, ry);

            if ((placement & juce::RectanglePlacement::onlyReduceInSize) != 0)
                s = juce::jmin (s, 1.0f);

            if ((placement & juce::RectanglePlacement::onlyIncreaseInSize) != 0)
                s = juce::jmax (s, 1.0f);

            if ((placement & juce::RectanglePlacement::xRight) != 0)
                ox += tw - sw * s;
            else if ((placement & juce::RectanglePlacement::xLeft) == 0)
                ox += (tw - sw * s) * 0.5f;

            if ((placement & juce::RectanglePlacement::yBottom) != 0)
                oy += th - sh * s;
            else if ((placement & juce::RectanglePlacement::yTop) == 0)
                oy += (th - sh * s) * 0.5f;

            scale = { s, s };
        }

        scaledPosition = { designPosition.x * scale.x + ox, designPosition.y * scale.y + oy };
    }

    uses2x = tw > sw;
}

juce::Image ResizableImageComponent::getRescaledImage() const
{
    return rescaledForLayout (currentImage);
}

juce::Image ResizableImageComponent::rescaledForLayout (const juce::Image& picture) const
{
    if (! picture.isValid())
        return {};

    const auto d = uses2x ? 2.0f : 1.0f;
    const auto w = (int) ((float) picture.getWidth() / d * scale.x);
    const auto h = (int) ((float) picture.getHeight() / d * scale.y);

    // A picture shrunk to nothing cannot be resampled; nothing is drawn instead.
    if (w <= 0 || h <= 0)
        return {};

    return rescaledPicture (factory != nullptr ? &factory->rescaledPictures : nullptr, picture, w, h);
}

void ResizableImageComponent::startLoading()
{
    startThread();
    startTimer (100);
}

void ResizableImageComponent::stopLoading()
{
    signalThreadShouldExit();
    stopThread (-1);
}

bool ResizableImageComponent::isLoading() const
{
    return isThreadRunning() || isTimerRunning();
}

void ResizableImageComponent::handOverLoadedImages (ResizableImageCompImages loaded)
{
    const juce::ScopedLock sl (handOverLock);
    loadedImages = std::move (loaded);
}

void ResizableImageComponent::adoptLoadedImages()
{
    std::optional<ResizableImageCompImages> finished;

    {
        const juce::ScopedLock sl (handOverLock);
        finished.swap (loadedImages);
    }

    if (! finished.has_value())
        return;

    images = std::move (*finished);

    if (factory != nullptr)
        factory->imageCache[controlName] = images;
}
