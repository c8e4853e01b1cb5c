#include "rui_components/ResizableImageButtonComp.h"

#include "rui_components/KRConstants.h"
#include "rui_components/SkinPictures.h"

#include <array>

using rui_components::KRConstants;

namespace
{
juce::File pictureFile (const juce::String& path, const juce::String& resolutionFolder)
{
    return SkinPictures::resolve (path.replace (KRConstants::ASSETS_1X_FOLDER_PLACEHOLDER, resolutionFolder));
}
}

ResizableImageButtonComp::ResizableImageButtonComp (const juce::String& name, GuiXmlParser& layoutParser, GuiFactory* owningFactory)
    : ResizableImageComponent (name, layoutParser, owningFactory),
      innerButton ({})
{
}

ResizableImageButtonComp::~ResizableImageButtonComp()
{
    stopLoading();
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
    if (isThreadRunning())
        return;

    stopTimer();
    adoptLoadedImages();
    picturesInstalled = false;
    innerButton.needsImageRefresh = true;
    onValueChanged (true);
}

void ResizableImageButtonComp::run()
{
    const auto data = parser->getData (controlName);
    ResizableImageCompImages loaded;

    const auto offDownPath = data.offDownImage.isEmpty() ? data.offImage : data.offDownImage;
    const std::array<juce::String, 4> paths { data.offImage, data.onImage, offDownPath, data.onDownImage };

    if (pictureFile (data.offImage, KRConstants::ASSETS_1X_FOLDER_VALUE).existsAsFile())
    {
        for (auto [folder, set] : { std::pair { KRConstants::ASSETS_1X_FOLDER_VALUE, &loaded.images1x },
                                    std::pair { KRConstants::ASSETS_2X_FOLDER_VALUE, &loaded.images2x } })
        {
            std::array<juce::Image, 4> pictures;

            for (size_t k = 0; k < pictures.size(); ++k)
            {
                if (threadShouldExit())
                    return;

                // An empty path resolves to the resources folder itself, which
                // is no file, so an absent pressed picture stays null here.
                if (paths[k].isNotEmpty())
                    pictures[k] = SkinPictures::loadFile (pictureFile (paths[k], folder));
            }

            auto& frames = *set;
            frames[0] = pictures[0];
            frames[1] = pictures[1];
            frames[2] = pictures[2].isValid() ? pictures[2] : pictures[0];
            frames[3] = pictures[3].isValid() ? pictures[3] : pictures[1];
        }
    }

    handOverLoadedImages (std::move (loaded));
}

void ResizableImageButtonComp::onValueChanged (bool repaintNow)
{
    if (images.images1x.empty() || ! innerButton.needsImageRefresh || isThreadRunning())
        return;

    const auto& set = uses2x ? images.images2x : images.images1x;

    const auto frame = [&set] (int index) {
        const auto found = set.find (index);
        return found != set.end() ? found->second : juce::Image();
    };

    innerButton.needsImageRefresh = false;
    currentImage = frame (1);

    if (picturesInstalled && scale == lastScale)
        return;

    innerButton.normalImage = rescaledForLayout (frame (0));
    innerButton.overImage = innerButton.normalImage;
    innerButton.downImage = rescaledForLayout (frame (2));
    innerButton.normalImageOn = rescaledForLayout (frame (1));
    innerButton.overImageOn = innerButton.normalImageOn;
    innerButton.downImageOn = rescaledForLayout (frame (3));

    picturesInstalled = true;
    lastScale = scale;

    if (repaintNow)
        repaint();
}

void ResizableImageButtonComp::buttonClicked (juce::Button*)
{
    onValueChanged (false);
}
