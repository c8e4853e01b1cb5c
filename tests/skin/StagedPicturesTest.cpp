/*
 * Checks the pictures staged under the folder VELMORA_STAGED_RESOURCES names. One test walks every
 * entry of the embedded layout and, by style, checks each picture it names at both resolutions.
 * Others check the key picture sizes against the keyboard panel, the window, header and browser
 * pictures, and the pictures the synth browser's list names. picture loads a path relative to that
 * folder, expectPair checks a 1x and 2x pair, and firstPng finds a picture inside a folder whose
 * file name the layout does not give.
 */
#include "VelmoraSkin.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
const juce::File resources { VELMORA_STAGED_RESOURCES };

juce::Image picture (const juce::String& path)
{
    // loadFrom yields an invalid Image when the file is missing or cannot be decoded, so every
    // check goes through isValid.
    return juce::ImageFileFormat::loadFrom (resources.getChildFile (path));
}

// Both pictures exist and the 2x one is exactly twice the 1x one.
void expectPair (const juce::String& path1x, const juce::String& path2x)
{
    // An ASSERT in this helper returns only from the helper, so the calling test goes on with its
    // next picture.
    const auto one = picture (path1x), two = picture (path2x);
    ASSERT_TRUE (one.isValid()) << path1x;
    ASSERT_TRUE (two.isValid()) << path2x;
    // For example, a 30 by 20 picture at 1x needs a 60 by 40 one at 2x.
    EXPECT_EQ (two.getWidth(), 2 * one.getWidth()) << path2x;
    EXPECT_EQ (two.getHeight(), 2 * one.getHeight()) << path2x;
}

juce::String firstPng (const juce::String& folder)
{
    // Only the folder itself is searched, not its subfolders.
    const auto files = resources.getChildFile (folder).findChildFiles (juce::File::findFiles, false, "*.png");
    // The path is made relative to the resources folder so picture can load it; the empty result
    // for a folder with no PNG is what callers test for.
    return files.isEmpty() ? juce::String() : files.getFirst().getRelativePathFrom (resources);
}

std::unique_ptr<juce::XmlElement> layout()
{
    // Same parse as the layout tests: nullptr on malformed text.
    return juce::XmlDocument::parse (juce::String (VelmoraSkin::GuiLayout_xml, (size_t) VelmoraSkin::GuiLayout_xmlSize));
}
} // namespace

TEST (StagedPictures, EveryLayoutPictureExistsAtBothResolutionsWithFrameCountsEqualToMaxValue)
{
    auto root = layout();
    ASSERT_NE (root, nullptr);

    for (auto* e : root->getChildIterator())
    {
        const auto name = e->getStringAttribute ("name");
        const auto style = e->getStringAttribute ("style");
        const auto image = e->getStringAttribute ("image");
        SCOPED_TRACE (name.toStdString());

        if (style == "imageSlider" || style == "imageFader")
        {
            // Frames are numbered from 1 to maxValue; a slider with maxValue 64 needs 1.png to
            // 64.png in both its 100 and 200 folders.
            const int frames = e->getIntAttribute ("maxValue");
            for (int n = 1; n <= frames; ++n)
                expectPair (image + "100/" + juce::String (n) + ".png", image + "200/" + juce::String (n) + ".png");
            // With no file numbered maxValue + 1 at 1x, the 1x folder has no extra frame after the
            // last.
            EXPECT_FALSE (resources.getChildFile (image + "100/" + juce::String (frames + 1) + ".png").exists());
            // At 2x, files of any kind are counted, so the folder holds exactly the frames and
            // nothing else.
            EXPECT_EQ (resources.getChildFile (image + "200").getNumberOfChildFiles (juce::File::findFiles), frames);
        }
        else if (style == "imageButton")
        {
            // All four button pictures are checked, though the layout test makes the pressed ones
            // equal the resting ones.
            for (const char* attribute : { "onImage", "onDownImage", "offImage", "offDownImage" })
            {
                const auto path = e->getStringAttribute (attribute);
                // For example, Images/Buttons/_x_/A_On.png becomes Images/Buttons/100/A_On.png and
                // Images/Buttons/200/A_On.png.
                expectPair (path.replace ("_x_", "100"), path.replace ("_x_", "200"));
            }
        }
        else if (style == "imageMidiKeyComponent")
        {
            // A key is checked in its resting folder and in its pressed folder; for key30 these
            // are Images/Keyboard/Normal/key30 and Images/Keyboard/Down/key30, each with 100 and
            // 200 subfolders.
            for (const auto& folder : { image, e->getStringAttribute ("onImage") })
            {
                const auto one = firstPng (folder + name + "/100"), two = firstPng (folder + name + "/200");
                // An ASSERT here, in the test body, ends the whole test at the first key folder
                // without a PNG.
                ASSERT_TRUE (one.isNotEmpty() && two.isNotEmpty()) << folder;
                expectPair (one, two);
            }
        }
        else if (style == "imageBgComponent")
        {
            // A background names its 1x picture in image and its 2x picture in image2xPath.
            // Entries of any other style are not checked.
            expectPair (image, e->getStringAttribute ("image2xPath"));
        }
    }
}

TEST (StagedPictures, KeyPicturesFitTheirLayoutPositionsSoDrawingAndHitAreasAgree)
{
    // The keyboard sizes black keys from the first two key pictures; the white
    // keys must tile the back panel's 36 key slots without overlapping.
    const auto white = picture (firstPng ("Images/Keyboard/Normal/key1/100"));
    const auto black = picture (firstPng ("Images/Keyboard/Normal/key2/100"));
    const auto panel = picture ("Images/Keyboard/backpanel.png");
    ASSERT_TRUE (white.isValid() && black.isValid() && panel.isValid());

    // If the panel were 1260 wide, each slot would be 35 pixels, and the white key would have to
    // be wider than 33 and at most 35.
    const float slot = (float) panel.getWidth() / 36.0f;
    EXPECT_LE ((float) white.getWidth(), slot);
    EXPECT_GT ((float) white.getWidth(), slot - 2.0f);
    EXPECT_EQ (white.getHeight(), panel.getHeight());
    // For a white key 100 pixels tall, the black key's height must lie between about 63.3 and
    // 65.3, so 64 or 65.
    EXPECT_NEAR ((float) black.getHeight() / (float) white.getHeight(), 0.6432f, 0.01f);
    EXPECT_LT (black.getWidth(), white.getWidth());
}

TEST (StagedPictures, PicturesTheWindowHeaderDisplayAndBrowsersLoadExist)
{
    const char* single[] = {
        "Images/Splash.png", "Images/TitleBar/mac-minimize-default.png", "Images/TitleBar/mac-minimize-hover.png",
        "Images/TitleBar/mac-maximize-default.png", "Images/TitleBar/mac-maximize-hover.png",
        "Images/TitleBar/mac-close-default.png", "Images/TitleBar/mac-close-hover.png",
        "Images/TitleBar/New/close_icon.png", "Images/TitleBar/New/close_hover_icon.png",
        "Images/TitleBar/New/Modal_Dailog_bg.png", "Images/HeaderComp/Donate_normal.png", "Images/HeaderComp/Donate_over.png",
        "Images/PresetBrowser/search-icon.png", "Images/PresetBrowser/btn-clear-default.png",
        "Images/PresetBrowser/icon-favorite-default.png", "Images/PresetBrowser/icon-favorite-active.png",
        "Images/PresetBrowser/icon-favorite-on-default.png", "Images/PresetBrowser/icon-preset-default.png",
        "Images/PresetBrowser/icon-folder-default.png", "Images/PresetBrowser/icon-folder-active.png",
        "Images/PresetBrowser/icon-save-default.png", "Images/PresetBrowser/icon-save-active.png",
        "Images/PresetBrowser/icon-bank-default.png", "Images/PresetBrowser/icon-bank-active.png",
        "Images/PresetBrowser/preset-bank-thumb-halvorn-default.png", "Images/PresetBrowser/preset-bank-thumb-halvorn-hover.png",
        "Images/PresetBrowser/preset-bank-thumb-mybank-default.png", "Images/PresetBrowser/preset-bank-thumb-mybank-hover.png"
    };
    for (auto* path : single)
        EXPECT_TRUE (picture (path).isValid()) << path;

    // Nine pictures, from btn-type-default.png to btn-bank-active.png.
    for (const char* kind : { "type", "style", "bank" })
        for (const char* state : { "default", "hover", "active" })
            EXPECT_TRUE (picture (juce::String ("Images/PresetBrowser/btn-") + kind + "-" + state + ".png").isValid()) << kind << state;

    for (const char* type : { "Bass", "Strings", "Drums", "Sound Effects", "Brass and Winds", "Sequence", "Electric Piano",
                              "Organ", "Vocal", "Lead", "Keys", "Pad" })
        EXPECT_TRUE (picture (juce::String ("Images/PresetBrowser/") + type + "_icon.png").isValid()) << type;

    // Each "@2x" picture with its 1x companion.
    juce::StringArray retina { "bg-menu-cpu", "Halvorn_text_white", "ico-caret-down", "preset-combobox" };
    // The list grows to 32 stems: 4 named ones, 8 stems in three states, and 2 in two states.
    for (const char* stem : { "settings", "midinolight", "midilight", "addtcontrols", "soundoff", "presetsearch", "presetsaved", "presetfave" })
        for (const char* state : { "default", "hover", "active" })
            retina.add (juce::String ("btn-menu-") + stem + "-" + state);
    for (const char* stem : { "caretleft", "caretright" })
        for (const char* state : { "default", "hover" })
            retina.add (juce::String ("btn-menu-") + stem + "-" + state);
    for (const auto& stem : retina)
        expectPair ("Images/HeaderComp/" + stem + ".png", "Images/HeaderComp/" + stem + "@2x.png");

    expectPair ("Images/Background/background.png", "Images/Background/background_2x.png");
    // An Image's bounds start at the origin, so this fixes the 1x background at 1437 by 619;
    // expectPair above then makes the 2x one 2874 by 1238.
    EXPECT_EQ (picture ("Images/Background/background.png").getBounds(), juce::Rectangle<int> (1437, 619));
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE (picture ("Images/lcdDisplay/" + juce::String (n) + ".png").isValid()) << n;
}

TEST (StagedPictures, SynthOptionListNamesPicturesThatExist)
{
    // Returns nullptr when the file is missing or its XML is malformed.
    auto doc = juce::XmlDocument::parse (resources.getChildFile ("Images/SynthBrowser/synth_browser_Info.xml"));
    ASSERT_NE (doc, nullptr);
    auto* data = doc->getChildByName ("DATA");
    ASSERT_NE (data, nullptr);
    // At least one entry is required, so the loop below cannot pass by checking nothing.
    ASSERT_GT (data->getNumChildElements(), 0);
    for (auto* entry : data->getChildIterator())
    {
        // Strictly longer than 10 leaves at least one character after the prefix is removed.
        EXPECT_GT (entry->getStringAttribute ("Name").length(), 10) << "the list strips a 10-character prefix";
        for (const char* attribute : { "normalImage", "hoverImage", "activeImage" })
            EXPECT_TRUE (picture (entry->getStringAttribute (attribute)).isValid()) << attribute;
    }
}
