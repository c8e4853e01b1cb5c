/*
 * Checks the layout text embedded as VelmoraSkin::GuiLayout_xml: its bytes and line endings, its
 * tag structure, how many entries of each style it holds, the attribute rules each style keeps,
 * the radio groups of the buttons, chosen positions, and the picture paths entries share. Each
 * test parses the embedded bytes afresh through parseLayout. Tests that look entries up by name go
 * through entriesByName, so they see the entry the program's reader would keep when a name
 * repeats.
 */
#include "VelmoraSkin.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <map>
#include <set>

namespace
{
// Returns nullptr when the text is not well-formed XML, which is why every caller asserts on the
// result before using it.
std::unique_ptr<juce::XmlElement> parseLayout()
{
    // The string is built from exactly GuiLayout_xmlSize bytes, so nothing past the embedded data
    // is read.
    return juce::XmlDocument::parse (juce::String (VelmoraSkin::GuiLayout_xml, (size_t) VelmoraSkin::GuiLayout_xmlSize));
}

// Later entries replace earlier ones of the same name, as the program's reader does.
std::map<juce::String, const juce::XmlElement*> entriesByName (const juce::XmlElement& root)
{
    // An entry with no name attribute lands under the empty-string key.
    std::map<juce::String, const juce::XmlElement*> byName;
    for (auto* e : root.getChildIterator())
        byName[e->getStringAttribute ("name")] = e;
    return byName;
}
} // namespace

TEST (LayoutDocument, IsAnAsciiXmlDocumentWithCrLfLinesUnderMainNode)
{
    const juce::String text (VelmoraSkin::GuiLayout_xml, (size_t) VelmoraSkin::GuiLayout_xmlSize);
    // The XML declaration must be the very first bytes, followed at once by a CR LF pair.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
    // Removing every CR LF pair and then finding no LF left proves each line feed in the text
    // belongs to a CR LF pair.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    // Any character code of 128 or more fails here, so the whole text must be plain ASCII.
    for (auto c : text)
        ASSERT_LT ((int) c, 128);

    auto root = parseLayout();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "mainNode");
    // Every direct child of the root must be a uiControl element.
    for (auto* e : root->getChildIterator())
        EXPECT_EQ (e->getTagName(), "uiControl");
}

TEST (LayoutDocument, HoldsTheEntriesStylesGroupsAndPositionsOfThePanel)
{
    auto root = parseLayout();
    ASSERT_NE (root, nullptr);
    // 149 children but only 148 distinct names means exactly one name is used by two entries;
    // byName keeps the later of the two.
    EXPECT_EQ (root->getNumChildElements(), 149);

    const auto byName = entriesByName (*root);
    EXPECT_EQ (byName.size(), 148u);
    EXPECT_EQ (byName.count ("NOISE"), 0u) << "the retired noise control is only a comment";

    std::map<juce::String, int> styles;
    std::map<int, std::set<juce::String>> groups;
    int emptyParams = 0;
    for (auto* e : root->getChildIterator())
    {
        const auto style = e->getStringAttribute ("style");
        ++styles[style];
        emptyParams += e->getStringAttribute ("param").isEmpty() ? 1 : 0;
        EXPECT_FALSE (e->hasAttribute ("mouseDragType"));
        EXPECT_FALSE (e->hasAttribute ("allowMouseClicks"));

        // Expected maxValue by style: 64 for sliders, 63 for faders, 1 for keys and backgrounds.
        // Buttons expect 0, the default getIntAttribute returns when the attribute is absent, and
        // the next line requires it to be absent.
        const int expectedMax = style == "imageSlider" ? 64 : (style == "imageFader" ? 63 : (style == "imageButton" ? 0 : 1));
        EXPECT_EQ (e->getIntAttribute ("maxValue", 0), expectedMax) << e->getStringAttribute ("name");
        EXPECT_EQ (e->hasAttribute ("maxValue"), style != "imageButton");

        if (style == "imageButton")
        {
            // A button's pressed pictures are the same files as its resting ones.
            EXPECT_EQ (e->getStringAttribute ("onDownImage"), e->getStringAttribute ("onImage"));
            EXPECT_EQ (e->getStringAttribute ("offDownImage"), e->getStringAttribute ("offImage"));
            // The _x_ part of the path is what StagedPicturesTest replaces with 100 and 200 to
            // find the two resolutions.
            EXPECT_TRUE (e->getStringAttribute ("onImage").startsWith ("Images/Buttons/_x_/"));
            EXPECT_TRUE (e->getStringAttribute ("onImage").endsWith ("_On.png"));
            EXPECT_TRUE (e->getStringAttribute ("offImage").endsWith ("_Off.png"));
            // Buttons with no radioGrpId are collected under -1, so that set holds every
            // free-standing toggle.
            groups[e->getIntAttribute ("radioGrpId", -1)].insert (e->getStringAttribute ("param"));
        }
    }

    // The counts add up to 149, the number of children, so no entry has any other style.
    EXPECT_EQ (styles, (std::map<juce::String, int> {
                           { "imageMidiKeyComponent", 61 },
                           { "imageButton", 49 },
                           { "imageSlider", 33 },
                           { "imageBgComponent", 4 },
                           { "imageFader", 2 },
                       }));
    // 65 is the 61 keys plus the 4 backgrounds, though only the total is checked here.
    EXPECT_EQ (emptyParams, 65);

    // clang-format off
    const std::map<int, std::set<juce::String>> expectedGroupParams {
        { 1001, { "Osc2 Waveform" } }, { 1002, { "Filter2 Mode" } }, { 1003, { "Filter1 Mode" } },
        { 1004, { "Osc1 Waveform" } }, { 1005, { "LFO1 Sync" } },   { 1006, { "LFO2 Sync" } },
        { 1010, { "1group_Selection" } },
        { -1, { "Osc1 Enabled", "Osc2 Enabled", "Filter1 Enabled", "Filter2 Enabled", "Filter2 Follow", "Noise Enabled",
                "LFO1 Enabled", "LFO2 Enabled", "Amp1 Enabled", "Amp2 Enabled", "Vibrato Enabled", "Glissando Enabled",
                "Unison Enabled" } },
    };
    // clang-format on
    EXPECT_EQ (groups, expectedGroupParams);

    // clang-format off
    struct Expected { const char* name; const char* param; double x, y; const char* style; int group; };
    // Positions are read with getDoubleAttribute, so fractional ones such as 233.3 for key6 must
    // match exactly.
    const Expected spots[] = {
        { "KNOBS_MASTER-VOLUME", "Master Volume", 51, 90, "imageSlider", -1 },
        { "KNOBS_LFO-2-Sync", "LFO2 Rate Sync", 180, 376, "imageSlider", -1 },
        { "KNOBS_VCF-1-RESO", "Filter1 Resonance", 983, 90, "imageSlider", -1 },
        { "KNOBS_VCO-2-RESO", "Filter2 Resonance", 982, 376, "imageSlider", -1 },
        { "KNOBS_UNISON-GLIDE", "Glissando Time", 1354, 284, "imageSlider", -1 },
        { "WHEEL_Pitch", "PitchBend", 35, 545, "imageFader", -1 },
        { "WHEEL_Mod", "Mod-Wheel", 72, 546, "imageFader", -1 },
        { "Osc2_Waveform_Rect", "Osc2 Waveform", 481, 383, "imageButton", 1001 },
        { "Filter2 Mode_Formant_type2", "Filter2 Mode", 1173, 383, "imageButton", 1002 },
        { "Filter1 Mode_BP", "Filter1 Mode", 1122, 96, "imageButton", 1003 },
        { "Osc1 Waveform_Rect", "Osc1 Waveform", 480, 96, "imageButton", 1004 },
        { "LFO1 Sync_Note", "LFO1 Sync", 259, 96, "imageButton", 1005 },
        { "LFO2 Sync_Hz", "LFO2 Sync", 234, 383, "imageButton", 1006 },
        { "1group_Selection_Vibrato", "1group_Selection", 1220, 153, "imageButton", 1010 },
        { "BUTTON_LFO-2", "LFO2 Enabled", 142, 383, "imageButton", -1 },
        { "BUTTON_VCA-2", "Amp2 Enabled", 1251, 383, "imageButton", -1 },
        { "BUTTON_GLIDE", "Glissando Enabled", 1360, 244, "imageButton", -1 },
        { "key1", "", 126, 475, "imageMidiKeyComponent", -1 },
        { "key6", "", 233.3, 475, "imageMidiKeyComponent", -1 },
        { "key58", "", 1303.5, 475, "imageMidiKeyComponent", -1 },
        { "key61", "", 1377, 475, "imageMidiKeyComponent", -1 },
        { "keyboardBackPanel", "", 126, 476, "imageBgComponent", -1 },
        { "keyboardNoteKey", "", 179, 475, "imageBgComponent", -1 },
        { "lcdDisplay", "", 117, 157, "imageBgComponent", -1 },
    };
    for (const auto& s : spots)
    {
        // Tags any failure in this pass with the entry's name.
        SCOPED_TRACE (s.name);
        // ASSERT ends the whole test when a name is missing, before byName.at could throw.
        ASSERT_EQ (byName.count (s.name), 1u);
        // For the repeated name this is the later entry, the one entriesByName kept.
        const auto& e = *byName.at (s.name);
        EXPECT_EQ (e.getStringAttribute ("param"), s.param);
        EXPECT_DOUBLE_EQ (e.getDoubleAttribute ("x"), s.x);
        EXPECT_DOUBLE_EQ (e.getDoubleAttribute ("y"), s.y);
        EXPECT_EQ (e.getStringAttribute ("style"), s.style);
        // Entries without radioGrpId read as -1, matching the -1 in the table.
        EXPECT_EQ (e.getIntAttribute ("radioGrpId", -1), s.group);
    }
    // clang-format on
}

TEST (LayoutDocument, NamesThePicturePathsAndTheSharedPictures)
{
    auto root = parseLayout();
    ASSERT_NE (root, nullptr);
    const auto byName = entriesByName (*root);
    // byName.at throws for an unknown name, which gtest reports as a failure of the test.
    const auto attr = [&] (const char* name, const char* attribute) { return byName.at (name)->getStringAttribute (attribute); };

    EXPECT_EQ (attr ("KNOBS_VCF-2-CUTOFF", "image"), "Images/Knobs/KNOBS_VCF-2-CUTOFF/");
    EXPECT_EQ (attr ("WHEEL_Mod", "image"), "Images/Knobs/WHEEL_Mod/");
    // The sync knobs draw with the same frame folders as the rate knobs of the same LFO.
    EXPECT_EQ (attr ("KNOBS_LFO-1-Sync", "image"), attr ("KNOBS_LFO-1-RATE", "image"));
    EXPECT_EQ (attr ("KNOBS_LFO-2-Sync", "image"), attr ("KNOBS_LFO-2-RATE", "image"));
    EXPECT_EQ (attr ("1group_Selection_Filter2", "onImage"), attr ("1group_Selection_Filter1", "onImage"));
    EXPECT_EQ (attr ("1group_Selection_Filter2", "offImage"), attr ("1group_Selection_Filter1", "offImage"));
    EXPECT_EQ (attr ("BUTTON_GLIDE", "onImage"), attr ("BUTTON_VIBRATO", "onImage"));
    // Glide and vibrato share their lit picture but not their unlit one.
    EXPECT_NE (attr ("BUTTON_GLIDE", "offImage"), attr ("BUTTON_VIBRATO", "offImage"));
    EXPECT_EQ (attr ("Filter1 Mode_HP_type2", "onImage"), attr ("Filter1 Mode_HP", "onImage"));
    // Key paths are folders; StagedPicturesTest appends the key's name and a 100 or 200 folder to
    // them.
    EXPECT_EQ (attr ("key30", "image"), "Images/Keyboard/Normal/");
    EXPECT_EQ (attr ("key30", "onImage"), "Images/Keyboard/Down/");
    EXPECT_EQ (attr ("keyboardBackPanel", "image2xPath"), "Images/Keyboard/backpanel_2x.png");
    EXPECT_EQ (attr ("keyboardNoteKey", "image"), "Images/Keyboard/keyboard_white_note.png");
    EXPECT_EQ (attr ("keyboardNoteKey", "image2xPath"), "Images/Keyboard/keyboard_white_note_200.png");
    EXPECT_EQ (attr ("lcdDisplay", "image"), "Images/lcd_display.png");
    EXPECT_EQ (attr ("lcdDisplay", "image2xPath"), "Images/lcd_display_2x.png");
}
