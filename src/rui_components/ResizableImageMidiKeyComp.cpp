/*
 * Gives a keyboard key's layout holder one frame, 0, whose picture is the first PNG in the key's
 * own 1x or 2x folder. It is decoded at once instead of on first draw.
 */
#include "rui_components/ResizableImageMidiKeyComp.h"

#include "rui_components/KRConstants.h"
#include "rui_components/SkinPictures.h"

using rui_components::KRConstants;

ResizableImageMidiKeyComp::ResizableImageMidiKeyComp (const juce::String& name, GuiXmlParser& layoutParser, GuiFactory* owningFactory)
    : ResizableImageBackgroundComp (name, layoutParser, owningFactory)
{
    // The entry's image path is taken as a folder holding one subfolder per key, named after the
    // control.
    const auto keyFolder = SkinPictures::resolve (layoutParser.getData (name).image).getChildFile (name);
    folder1x = keyFolder.getChildFile (KRConstants::ASSETS_1X_FOLDER_VALUE);
    folder2x = keyFolder.getChildFile (KRConstants::ASSETS_2X_FOLDER_VALUE);

    // Each resolution on its own: a key may lack one of them.
    images.frames = { 0 };
}

juce::File ResizableImageMidiKeyComp::pictureFile (int frame, bool twoX) const
{
    // Every frame other than 0 has no file.
    return frame == 0 ? SkinPictures::firstPngIn (twoX ? folder2x : folder1x) : juce::File();
}

juce::Image ResizableImageMidiKeyComp::holdPicture (bool twoX)
{
    return pictureNow (0, twoX);
}
