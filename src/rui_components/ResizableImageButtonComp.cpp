#include "rui_components/ResizableImageButtonComp.h"

#include "rui_components/KRConstants.h"
#include "rui_components/SkinPictures.h"

#include <algorithm>

using rui_components::KRConstants;

ResizableImageButtonComp::ResizableImageButtonComp (const juce::String& name, GuiXmlParser& layoutParser, GuiFactory* owningFactory)
    : ResizableImageComponent (name, layoutParser, owningFactory),
      innerButton ({})
{
    const auto data = layoutParser.getData (name);
    // The order matches frames 0 to 3. An empty off-pressed path falls back to the off path here,
    // while a missing on-pressed picture is handled later by pictureFile.
    paths = { data.offImage, data.onImage, data.offDownImage.isEmpty() ? data.offImage : data.offDownImage, data.onDownImage };
}

ResizableImageButtonComp::~ResizableImageButtonComp()
{
    innerButton.removeListener (this);
    innerButton.removeMouseListener (this);
    innerButton.setLookAndFeel (nullptr);
}

void ResizableImageButtonComp::paint (juce::Graphics& g)
{
    const auto picture = innerButton.getCurrentImage();

    if (! picture.isValid())
        return;

    g.setOpacity (isEnabled() ? 1.0f : 0.4f);
    drawIntoFloatBounds (g, picture);
}

void ResizableImageButtonComp::resized()
{
    // onValueChanged returns at once unless this flag is set, so it has to be set before the call
    // at the end of this method.
    innerButton.needsImageRefresh = true;
    ResizableImageComponent::resized();
    innerButton.setBounds (getLocalBounds());
    onValueChanged (false);
}

void ResizableImageButtonComp::setFloatBounds (float x, float y, float w, float h)
{
    ResizableImageComponent::setFloatBounds (x, y, w, h);
}

void ResizableImageButtonComp::timerCallback()
{
    if (isLoaderRunning())
        return;

    // The flag is set before the base callback because that callback ends in onValueChanged(true),
    // which has to reinstall the delivered pictures.
    innerButton.needsImageRefresh = true;
    ResizableImageComponent::timerCallback();
}

bool ResizableImageButtonComp::hasPictures() const
{
    // Only frame 0 of the 1x set is checked.
    return pictureFile (0, false).existsAsFile();
}

juce::File ResizableImageButtonComp::pictureFile (int frame, bool twoX) const
{
    // Any frame outside 0 to 3 yields no file.
    if (frame < 0 || frame >= (int) paths.size())
        return {};

    const auto resolved = [twoX] (const juce::String& path) {
        // An empty path would resolve to the resources folder itself.
        if (path.isEmpty())
            return juce::File();

        const auto folder = twoX ? KRConstants::ASSETS_2X_FOLDER_VALUE : KRConstants::ASSETS_1X_FOLDER_VALUE;
        return SkinPictures::resolve (path.replace (KRConstants::ASSETS_1X_FOLDER_PLACEHOLDER, folder));
    };

    const auto file = resolved (paths[(size_t) frame]);

    // A pressed picture that is not there is the plain one of its state.
    if (frame >= 2 && ! file.existsAsFile())
        return resolved (paths[(size_t) frame - 2]);

    return file;
}

void ResizableImageButtonComp::onValueChanged (bool repaintNow)
{
    // Nothing is decoded or requested before the first layout pass, or while no refresh is
    // pending.
    if (images.frames.empty() || ! innerButton.needsImageRefresh || ! isPlaced())
        return;

    adoptLoadedImages();

    const auto twoX = uses2x;
    std::array<juce::Image, 4> pictures;
    auto kind = Installed::pictures;

    if (std::all_of (images.frames.begin(), images.frames.end(), [&] (int k) { return isHeld (k, twoX); }))
    {
        for (const auto k : images.frames)
            pictures[(size_t) k] = heldPicture (k, twoX);
    }
    else
    {
        // Frames already held or already asked for are left out, so calling this again while the
        // loader is busy asks for nothing new.
        requestPictures (twoX, { images.frames.begin(), images.frames.end() });

        // Until they come, the other set's pictures stand in, or nothing changes.
        if (! std::all_of (images.frames.begin(), images.frames.end(), [&] (int k) { return isHeld (k, ! twoX); }))
            return;

        for (const auto k : images.frames)
            pictures[(size_t) k] = standIn (k, twoX);

        kind = Installed::standIns;
    }

    innerButton.needsImageRefresh = false;
    // The on picture becomes currentImage even when the installed pictures stay unchanged below.
    currentImage = pictures[1];

    // Rescaling is skipped when the same kind of picture from the same set at the same scale is
    // already installed, for example after a resize that keeps the scale.
    if (installed == kind && installedTwoX == twoX && scale == lastScale)
        return;

    innerButton.normalImage = rescaledForLayout (pictures[0]);
    // The hover pictures equal the plain ones, so hovering changes nothing on screen.
    innerButton.overImage = innerButton.normalImage;
    innerButton.downImage = rescaledForLayout (pictures[2]);
    innerButton.normalImageOn = rescaledForLayout (pictures[1]);
    innerButton.overImageOn = innerButton.normalImageOn;
    innerButton.downImageOn = rescaledForLayout (pictures[3]);

    installed = kind;
    installedTwoX = twoX;
    lastScale = scale;

    if (kind == Installed::pictures && ! images.pictures (! twoX).empty())
        letGoOfSet (! twoX);

    if (repaintNow)
        repaint();
}

void ResizableImageButtonComp::buttonClicked (juce::Button*)
{
    // This returns early unless a refresh is pending.
    onValueChanged (false);
}
