/*
 * A background holder resolves its 1x and 2x files when constructed and offers frame 0 only when
 * both exist. Each layout pass places it and fetches the chosen resolution's picture once it has
 * an area. It then releases the other resolution's picture and set.
 */
#include "rui_components/ResizableImageBackgroundComp.h"

#include "rui_components/SkinPictures.h"

ResizableImageBackgroundComp::ResizableImageBackgroundComp (const juce::String& name, GuiXmlParser& layoutParser, GuiFactory* owningFactory)
    : ResizableImageComponent (name, layoutParser, owningFactory)
{
    const auto data = layoutParser.getData (name);
    file1x = SkinPictures::resolve (data.image);
    file2x = SkinPictures::resolve (data.image2xPath);

    // Both resolutions or neither: a holder never mixes a 1x-only layout in.
    if (file1x.existsAsFile() && file2x.existsAsFile())
        images.frames = { 0 };
}

juce::File ResizableImageBackgroundComp::pictureFile (int frame, bool twoX) const
{
    // Only frame 0 has a file. Any other frame gets an empty File.
    return frame == 0 ? (twoX ? file2x : file1x) : juce::File();
}

juce::Image ResizableImageBackgroundComp::holdPicture (bool twoX)
{
    return pictureWhenDrawn (0, twoX);
}

void ResizableImageBackgroundComp::resized()
{
    placeAndChoosePicture();
}

void ResizableImageBackgroundComp::placeAndChoosePicture()
{
    computePlacement();

    auto& chosen = uses2x ? picture2x : picture1x;

    // Nothing is decoded for a pass without areas: the holder is not shown yet.
    if (images.frames.count (0) != 0 && ! chosen.isValid() && isPlaced())
        chosen = holdPicture (uses2x);

    currentImage = chosen;
    displayedImage = getRescaledImage();

    // The unchosen resolution is cleared when it holds a picture or a loaded set, so switching
    // resolution frees the one not shown.
    if (auto& other = uses2x ? picture1x : picture2x; other.isValid() || ! images.pictures (! uses2x).empty())
    {
        other = {};
        letGoOfSet (! uses2x);
    }
}
