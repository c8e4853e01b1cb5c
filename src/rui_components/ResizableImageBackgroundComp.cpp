#include "rui_components/ResizableImageBackgroundComp.h"

#include "rui_components/SkinPictures.h"

ResizableImageBackgroundComp::ResizableImageBackgroundComp (const juce::String& name, GuiXmlParser& layoutParser, GuiFactory* owningFactory)
    : ResizableImageComponent (name, layoutParser, owningFactory)
{
    const auto data = layoutParser.getData (name);
    const auto file1x = SkinPictures::resolve (data.image);
    const auto file2x = SkinPictures::resolve (data.image2xPath);

    // Both resolutions or neither: a holder never mixes a 1x-only layout in.
    if (file1x.existsAsFile() && file2x.existsAsFile())
    {
        picture1x = SkinPictures::loadFile (file1x);
        picture2x = SkinPictures::loadFile (file2x);
    }
}

void ResizableImageBackgroundComp::resized()
{
    placeAndChoosePicture();
}

void ResizableImageBackgroundComp::placeAndChoosePicture()
{
    computePlacement();
    currentImage = uses2x ? picture2x : picture1x;
    displayedImage = getRescaledImage();
}
