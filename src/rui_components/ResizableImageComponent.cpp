/*
 * Holds what every skinned control shares: placement from source and target areas, drawing into
 * fractional bounds, and the bookkeeping of decoded pictures, kept both in the control and in the
 * factory's cache under the control's name. requestPictures drops frames already held or asked
 * for, hands the rest to the loader and starts a 100 ms timer. timerCallback waits for the loader
 * to end, adopts what it delivered, then either restarts the loader for late requests or stops and
 * shows the current frame. `asked` records the (set, frame) pairs in flight, so one frame is never
 * requested twice.
 */
#include "rui_components/ResizableImageComponent.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/LazyPicture.h"
#include "rui_components/SkinPictures.h"

#include <algorithm>
#include <cmath>

ResizableImageComponent::ResizableImageComponent (const juce::String& name, GuiXmlParser& layoutParser, GuiFactory* owningFactory)
    : factory (owningFactory),
      parser (&layoutParser),
      loader (name)
{
    const auto data = layoutParser.getData (name);

    style = data.style;
    hasOverlay = false;

    // Only background pictures and plain controls name a file here; knobs,
    // faders and keys name a folder and buttons nothing. A holder's picture
    // only places it until it is replaced at the first layout pass: it is
    // decoded only if something draws it.
    const auto file = SkinPictures::resolve (data.image);
    currentImage = style == GuiXmlParser::imageBgComponent ? LazyPicture::whenUsed (file) : SkinPictures::loadFile (file);

    designPosition = { data.x, data.y };
    // Until the first placement, the scaled position equals the design position.
    scaledPosition = designPosition;
    paramName = data.param;
    controlName = data.name;

    // One layout flag decides clicks both for the control and for its children.
    setInterceptsMouseClicks (data.allowMouseClicks, data.allowMouseClicks);

    // Clicks on the value holder reach mouseDown too (MIDI learn listens there).
    ownedFader.addMouseListener (this, true);
}

ResizableImageComponent::~ResizableImageComponent()
{
    // The loader and the timer are stopped first, so adoption below sees the loader's final
    // deliveries.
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

    // Example: x 10.4 and w 20.3 give left 10 and right ceil(30.7) = 31, so the width is 21 and
    // the integer bounds cover the fractional ones.
    const auto left = std::floor (x);
    const auto top = std::floor (y);
    setBounds ((int) left, (int) top,
               (int) (std::ceil (x + w) - left),
               (int) (std::ceil (y + h) - top));
}

void ResizableImageComponent::timerCallback()
{
    if (loader.isRunning())
        return;

    adoptLoadedImages();

    // A request made while the loader was on its way out found it still
    // running; it is served now.
    if (loader.hasRequests())
    {
        loader.start();
        // The timer keeps running, so this callback polls the restarted loader.
        return;
    }

    stopTimer();
    // The loader has ended with no requests, so any pairs still recorded will never arrive;
    // clearing them lets them be asked for again.
    asked.clear();
    onValueChanged (true);

    if (factory != nullptr)
    {
        factory->applySpareFramesBudget();
        factory->loaderFinished();
    }
}

void ResizableImageComponent::onValueChanged (bool) {}

void ResizableImageComponent::mouseDown (const juce::MouseEvent& e)
{
    // Right clicks send nothing; every other press notifies the change listeners.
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
    // Zero sizes are rejected here because they would be divisors below.
    if (! picture.isValid() || picture.getWidth() <= 0 || picture.getHeight() <= 0)
        return;

    // Example: a 100x50 picture and floatBounds (10.5, 20.25, 50, 25) on a component at (10, 20)
    // give a scale of 0.5 and a local offset of (0.5, 0.25).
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

    // When any side is zero, scale, scaledPosition and placed stay as they were; only uses2x is
    // recomputed.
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
            // fillDestination takes the larger ratio and covers the target; otherwise the smaller
            // ratio fits inside it. Example: source 1000x500 and target 1500x600 give rx 1.5 and
            // ry 1.2, so s is 1.2, and centring adds (1500 - 1200) / 2 = 150 to ox.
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
        placed = true;
    }

    // The 2x set is chosen by width alone, for example a 1500 wide target over a 1000 wide source;
    // empty areas give 1x.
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

    // Example: a 2x picture of 200x100 at scale 1.5 becomes 150x75.
    const auto d = uses2x ? 2.0f : 1.0f;
    const auto w = (int) ((float) picture.getWidth() / d * scale.x);
    const auto h = (int) ((float) picture.getHeight() / d * scale.y);

    // A picture shrunk to nothing cannot be resampled; nothing is drawn instead.
    if (w <= 0 || h <= 0)
        return {};

    // With a factory, resampled pictures go through its shared cache.
    return rescaledPicture (factory != nullptr ? &factory->rescaledPictures : nullptr, picture, w, h);
}

juce::File ResizableImageComponent::pictureFile (int, bool) const
{
    return {};
}

void ResizableImageComponent::requestPictures (bool twoX, std::vector<int> frames)
{
    frames.erase (std::remove_if (frames.begin(), frames.end(),
                                  [this, twoX] (int frame) { return isHeld (frame, twoX) || ! asked.insert ({ twoX, frame }).second; }),
                  frames.end());

    if (frames.empty())
        return;

    PictureHandOver::Request request { twoX, {} };

    for (const auto frame : frames)
        request.frames.push_back ({ frame, pictureFile (frame, twoX) });

    loader.ask (std::move (request));
    loader.start();

    // A running timer is left alone, so one already polling keeps going.
    if (! isTimerRunning())
        startTimer (100);
}

void ResizableImageComponent::stopLoading()
{
    loader.stop();
}

bool ResizableImageComponent::isLoading() const
{
    // The timer stops only after adoption, so this stays true until the pictures are taken.
    return loader.isRunning() || isTimerRunning();
}

void ResizableImageComponent::adoptLoadedImages()
{
    for (auto& loaded : loader.takeDelivered())
    {
        // The pair leaves `asked` even when the picture is thrown away below.
        asked.erase ({ loaded.twoX, loaded.frame });

        // A set let go of while its frames were on their way stays let go of.
        if (loaded.twoX == uses2x && ! isHeld (loaded.frame, loaded.twoX))
            keep (loaded.frame, loaded.twoX, loaded.picture);
    }
}

bool ResizableImageComponent::isHeld (int frame, bool twoX) const
{
    // The control's own map is searched first, then the cache entry under its name; a control
    // without a factory or name shares nothing.
    if (images.pictures (twoX).count (frame) != 0)
        return true;

    if (factory == nullptr || controlName.isEmpty())
        return false;

    const auto entry = factory->imageCache.find (controlName);
    return entry != factory->imageCache.end() && entry->second.pictures (twoX).count (frame) != 0;
}

juce::Image ResizableImageComponent::heldPicture (int frame, bool twoX)
{
    auto& mine = images.pictures (twoX);

    if (const auto found = mine.find (frame); found != mine.end())
        return found->second;

    if (factory == nullptr || controlName.isEmpty())
        return {};

    const auto entry = factory->imageCache.find (controlName);

    if (entry == factory->imageCache.end())
        return {};

    const auto& theirs = entry->second.pictures (twoX);
    const auto found = theirs.find (frame);

    if (found == theirs.end())
        return {};

    // The cache's picture is copied into the control's own map, so later lookups stay local.
    mine[frame] = found->second;
    return found->second;
}

juce::Image ResizableImageComponent::pictureNow (int frame, bool twoX)
{
    // This decodes synchronously on the message thread; a missing file is kept as a null picture
    // unless keep drops the frame.
    if (! isHeld (frame, twoX))
        keep (frame, twoX, SkinPictures::decodeFile (pictureFile (frame, twoX)));

    return heldPicture (frame, twoX);
}

juce::Image ResizableImageComponent::pictureWhenDrawn (int frame, bool twoX)
{
    if (! isHeld (frame, twoX))
        keep (frame, twoX, LazyPicture::whenUsed (pictureFile (frame, twoX)));

    return heldPicture (frame, twoX);
}

juce::Image ResizableImageComponent::standIn (int frame, bool twoX)
{
    // Example: a 120x80 1x picture standing in for the 2x set becomes 240x160, which
    // rescaledForLayout then halves again for a 2x layout.
    if (! isHeld (frame, ! twoX))
        return {};

    const auto other = heldPicture (frame, ! twoX);

    if (! other.isValid())
        return {};

    // 2x pictures have exactly twice the pixels of their 1x pictures.
    const auto w = twoX ? other.getWidth() * 2 : other.getWidth() / 2;
    const auto h = twoX ? other.getHeight() * 2 : other.getHeight() / 2;
    return rescaledPicture (factory != nullptr ? &factory->rescaledPictures : nullptr, other, w, h);
}

bool ResizableImageComponent::isAwaiting (bool twoX) const
{
    return std::any_of (asked.begin(), asked.end(), [twoX] (const auto& a) { return a.first == twoX; });
}

void ResizableImageComponent::keep (int frame, bool twoX, const juce::Image& picture)
{
    // A listed frame of a control whose frames come in both sets is dropped when it cannot be
    // read, instead of being held as null.
    if (! picture.isValid() && framesComeInBothSets && images.frames.count (frame) != 0)
    {
        forgetUnreadableFrame (frame);
        return;
    }

    // Otherwise a null picture is kept, so isHeld turns true and the frame is not decoded again.
    images.pictures (twoX)[frame] = picture;

    if (factory != nullptr && controlName.isNotEmpty())
        factory->imageCache[controlName].pictures (twoX)[frame] = picture;
}

void ResizableImageComponent::forgetUnreadableFrame (int frame)
{
    // The second entry is null without a factory or name and is skipped.
    for (auto* set : { &images, factory != nullptr && controlName.isNotEmpty() ? &factory->imageCache[controlName] : nullptr })
    {
        if (set == nullptr)
            continue;

        set->frames.erase (frame);
        set->images1x.erase (frame);
        set->images2x.erase (frame);
    }
}

void ResizableImageComponent::letGoOfSet (bool twoX)
{
    // `frames` is left intact, so the set can be loaded again later.
    images.pictures (twoX).clear();

    if (factory != nullptr && controlName.isNotEmpty())
        factory->letGoOfSet (controlName, twoX);
}

void ResizableImageComponent::letGoOfFramesExcept (int keepFrame)
{
    for (auto* set : { &images.images1x, &images.images2x })
        for (auto it = set->begin(); it != set->end();)
            it = it->first == keepFrame ? std::next (it) : set->erase (it);

    if (factory != nullptr && controlName.isNotEmpty())
        factory->letGoOfFramesExcept (controlName, keepFrame);
}
