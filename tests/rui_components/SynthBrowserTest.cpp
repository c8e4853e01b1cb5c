/*
 * Tests the synth browser panel: reading its option list XML from the fixture's resources folder,
 * the panel and row layout, selection with its highlight and change message, how the list model
 * keeps track of the row components it hands out, the rendered pixels, and lazy picture decoding.
 * Every test creates a SkinFixture before the panel, so the list and pictures are read from the
 * scratch folder. Rows are reached through the list box, which only has components for laid-out
 * rows; that is why panels get bounds before rowOf is used.
 */
#include "SkinFixture.h"
#include "WidgetSnapshot.h"

#include "VelmoraSkinPictures.h"
#include "rui_components/LazyPicture.h"
#include "rui_components/SynthBrowser.h"
#include "rui_components/SynthBrowserListComp.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
// The path is relative to the fixture root, and it is shared by writeList, the deletion between
// cases and the folder-in-place test.
const juce::String listPath = "Images/SynthBrowser/synth_browser_Info.xml";

void writeList (const SkinFixture& skin, const juce::String& text)
{
    const auto file = skin.root().getChildFile (listPath);
    file.getParentDirectory().createDirectory();
    // replaceWithText overwrites any earlier list, so one fixture can serve many cases.
    ASSERT_TRUE (file.replaceWithText (text));
}

juce::String entryXml (const juce::String& name, const juce::String& picturePrefix)
{
    // For prefix "Images/SynthBrowser/X", the attributes name X_normal.png, X_hover.png and
    // X_active.png.
    return "<SYNTH Name=\"" + name + "\" normalImage=\"" + picturePrefix + "_normal.png\" hoverImage=\""
         + picturePrefix + "_hover.png\" activeImage=\"" + picturePrefix + "_active.png\"/>";
}

/** Three entries with solid pictures: normal blue, active amber. */
void writeThreeEntries (const SkinFixture& skin)
{
    juce::String entries;
    // The second name has 14 characters and the third exactly 10. After the panel strips its first
    // 10 characters, they give "KLMN" and an empty name.
    for (const auto* name : { "Halvorn - Velmora", "ABCDEFGHIJKLMN", "Halvorn - " })
    {
        // Spaces and dashes are removed for the file prefix, so "ABCDEFGHIJKLMN" stays as it is.
        const auto prefix = juce::String ("Images/SynthBrowser/") + juce::String (name).removeCharacters (" -");
        // The three states get distinct solid colours, so a pixel shows which picture is drawn,
        // with amber meaning active.
        skin.writePicture (prefix + "_normal.png", 300, 150, juce::Colour (0xff3050f0));
        skin.writePicture (prefix + "_hover.png", 300, 150, juce::Colour (0xff30f050));
        skin.writePicture (prefix + "_active.png", 300, 150, juce::Colour (0xffffa700));
        entries << entryXml (name, prefix);
    }
    writeList (skin, "<SynthBrowser><Data>" + entries + "</Data></SynthBrowser>");
}

SynthBrowserListComp* rowOf (SynthBrowser& panel, int row)
{
    // Gives null when the list box has no component for that row, for example when the row is off
    // screen or not laid out.
    return dynamic_cast<SynthBrowserListComp*> (panel.listBox.getComponentForRowNumber (row));
}
}

TEST (SynthBrowserContents, ReadsTheEntriesOrNothingWithoutACrash)
{
    // One fixture serves every case, so each case replaces or removes the list file itself.
    SkinFixture skin;

    const struct
    {
        const char* file; // null: no file at all
        int rows;
        const char* firstName;
    } cases[] = {
        { nullptr, 0, "" },
        { "<SynthBrowser><ENTRIES><SYNTH Name=\"Halvorn - A\"/></ENTRIES></SynthBrowser>", 0, "" }, // no DATA
        { "<SynthBrowser/>", 0, "" },
        { "this is not XML <<<", 0, "" },
        { "<X><DATA><E Name=\"a\"/><?pi x?>text</DATA></X>", 0, "" }, // damaged: refused, never parsed
        { "<SynthBrowser><DATA/></SynthBrowser>", 0, "" },
        { "<SynthBrowser><DATA><A Name=\"Halvorn - One\"/><B Name=\"Halvorn - Two\"/></DATA></SynthBrowser>", 2, "Halvorn - One" },
        { "<X><data><E Name=\"lower\"/></data></X>", 1, "lower" },           // tag ignoring case
        { "<X><Data><E name=\"lower-case attribute\"/></Data></X>", 1, "" }, // attribute names are exact
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file == nullptr ? "missing file" : c.file);
        // Removing the file keeps the previous case's list from leaking into the null case.
        skin.root().getChildFile (listPath).deleteFile();
        if (c.file != nullptr)
            writeList (skin, c.file);

        // A fresh panel per case reads the file as it stands at that moment.
        SynthBrowser panel;
        // Bounds are needed so the list box creates row components for rowOf.
        panel.setBounds (0, 0, 400, 600);
        EXPECT_EQ (panel.contents.getNumRows(), c.rows);
        // The panel's contents and the model attached to the list box must agree on the row count.
        EXPECT_EQ (panel.listBox.getModel()->getNumRows(), c.rows);

        if (c.rows > 0)
        {
            auto* first = rowOf (panel, 0);
            ASSERT_NE (first, nullptr);
            EXPECT_EQ (first->nameLabel.getText(), c.firstName);
        }

        EXPECT_EQ (panel.titleLabel.getText(), "Available Synth Options");
    }
}

TEST (SynthBrowserContents, AFolderInPlaceOfTheFileGivesAnEmptyList)
{
    SkinFixture skin;
    // A folder sitting at the list's path must be read as no list, not as a failure.
    skin.root().getChildFile (listPath).createDirectory();
    SynthBrowser panel;
    EXPECT_EQ (panel.contents.getNumRows(), 0);
}

TEST (SynthBrowserContents, RealOptionListFromTheSkin)
{
    SkinFixture skin;
    // The staged skin folder comes from the build. Its list is expected to hold exactly one entry.
    const auto staged = juce::File (VELMORA_TEST_RESOURCES_DIR).getChildFile ("Images/SynthBrowser");
    ASSERT_TRUE (staged.getChildFile ("synth_browser_Info.xml").existsAsFile()) << "the skin painter writes the option list";
    staged.copyDirectoryTo (skin.root().getChildFile ("Images/SynthBrowser"));

    SynthBrowser panel;
    panel.setBounds (0, 0, 400, 600);
    ASSERT_EQ (panel.contents.getNumRows(), 1);
    auto* row = rowOf (panel, 0);
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->nameLabel.getText(), "Halvorn - Velmora");
    EXPECT_TRUE (row->pictureButton.getNormalImage().isValid());
    EXPECT_TRUE (row->pictureButton.getDownImage().isValid());

    panel.listBox.selectRow (0);
    // Selection is reported later, so the test waits. The reported name is the shown name less its
    // first 10 characters.
    EXPECT_TRUE (pumpUntil ([&] { return panel.selectedSynthName == "Velmora"; }));
}

TEST (SynthBrowser, PanelAndRowLayout)
{
    SkinFixture skin;
    writeThreeEntries (skin);
    SynthBrowser panel;
    panel.setBounds (0, 0, 400, 600);

    EXPECT_EQ (panel.titleLabel.getBounds(), juce::Rectangle<int> (0, 0, 400, 44));
    // The list starts 2 pixels below the 44-pixel title.
    EXPECT_EQ (panel.listBox.getBounds(), juce::Rectangle<int> (0, 46, 400, 564));
    EXPECT_EQ (panel.listBox.getRowHeight(), 240);
    EXPECT_NEAR (panel.bodyArea.getY(), 35.712, 0.001);
    EXPECT_NEAR (panel.bodyArea.getWidth(), 420.0, 0.001);
    EXPECT_NEAR (panel.bodyArea.getHeight(), 620.717, 0.001);
    EXPECT_NEAR (panel.footerArea.getX(), 3.0, 0.001);
    EXPECT_NEAR (panel.footerArea.getY(), 543.213, 0.001);
    EXPECT_NEAR (panel.footerArea.getWidth(), 397.0, 0.001);
    EXPECT_NEAR (panel.footerArea.getHeight(), 44.64, 0.001);
    // The font height is taken from the smaller of the two limits.
    EXPECT_FLOAT_EQ (panel.titleLabel.getFont().getHeight(), 20.0f); // min(0.05 x 400, 0.5 x 44)

    SynthBrowserListComp row (0, &panel.contents);
    row.setBounds (0, 0, 380, 240);
    // The picture is centred and takes 0.8 of the row width: 304 wide at x = (380 - 304) / 2 = 38,
    // starting 10 from the top.
    EXPECT_EQ (row.pictureButton.getBounds(), juce::Rectangle<int> (38, 10, 304, 200));
    // The name sits 10 below the picture (10 + 200 + 10 = 220) and is centred: (380 - 244) / 2 =
    // 68.
    EXPECT_EQ (row.nameLabel.getBounds(), juce::Rectangle<int> (68, 220, 244, 20));
    bool clicksOnRow = true, clicksOnChildren = true;
    row.getInterceptsMouseClicks (clicksOnRow, clicksOnChildren);
    EXPECT_FALSE (clicksOnRow || clicksOnChildren) << "clicks go through to the list";
}

TEST (SynthBrowser, SelectingAnEntryHighlightsItAndReportsItsNameLessThePrefix)
{
    SkinFixture skin;
    writeThreeEntries (skin);
    SynthBrowser panel;
    panel.setBounds (0, 0, 400, 600);

    int panelMessages = 0;
    // Counts the panel's change messages, so the test can wait for a new one after each click.
    struct Counter : juce::ChangeListener
    {
        explicit Counter (int& n) : count (n) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int& count;
    } counter (panelMessages);
    // Removed again at the end, because the counter is destroyed before the panel.
    panel.addChangeListener (&counter);

    // Rows are visited out of order, so the highlight must move from one row to the next and not
    // only be added.
    const struct
    {
        int row;
        const char* name;
    } steps[] = {
        { 1, "KLMN" },
        { 0, "Velmora" },
        { 2, "" }, // "Halvorn - ": 10 characters or fewer give an empty name
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.row);
        // a click on the list's row, as the user makes it (the row itself ignores the mouse)
        panel.listBox.scrollToEnsureRowIsOnscreen (step.row);
        auto* row = rowOf (panel, step.row);
        ASSERT_NE (row, nullptr);
        auto* listRow = row->getParentComponent();
        const auto click = mouseEventAt (*listRow, { 50.0f, 50.0f });
        // The click goes to the list box's own row component, the row's parent, at a point inside
        // it.
        listRow->mouseDown (click);
        listRow->mouseUp (click);

        EXPECT_EQ (panel.listBox.getSelectedRow(), step.row);
        EXPECT_TRUE (row->isSelected);
        EXPECT_TRUE (row->pictureButton.getToggleState()) << "active picture";
        // The selected row's name turns amber, and every other row's name must stay grey.
        EXPECT_EQ (row->nameLabel.findColour (juce::Label::textColourId), juce::Colour (0xffffb608));

        for (auto& [other, component] : panel.contents.rowComponents)
            if (other != step.row)
            {
                EXPECT_FALSE (component->pictureButton.getToggleState()) << other;
                EXPECT_EQ (component->nameLabel.findColour (juce::Label::textColourId), juce::Colour (0xffc6c6c6)) << other;
            }

        // The change message arrives after the click, so the test waits until the count has grown
        // past its value before the click.
        const auto before = panelMessages;
        EXPECT_TRUE (pumpUntil ([&] { return panelMessages > before; }));
        EXPECT_EQ (panel.selectedSynthName, step.name);
        EXPECT_EQ (panel.contents.selectedSynthName, step.name);
    }

    panel.removeChangeListener (&counter);
}

TEST (SynthBrowserContents, RowsHandedToAnotherRowOrDeletedByTheListStayConsistent)
{
    SkinFixture skin;
    writeThreeEntries (skin);
    // The model is used on its own, without a list box, to act out what the list box does with row
    // components.
    SynthBrowserContents model;
    ASSERT_EQ (model.getNumRows(), 3);

    // The list scrolls and hands the component of row 0 back for row 2.
    auto* component = dynamic_cast<SynthBrowserListComp*> (model.refreshComponentForRow (0, false, nullptr));
    ASSERT_NE (component, nullptr);
    // Handing the row-0 component back for row 2 must reuse it and move its map key, leaving one
    // entry, under 2.
    EXPECT_EQ (model.refreshComponentForRow (2, false, component), component);
    EXPECT_EQ (component->nameLabel.getText(), "Halvorn - ") << "it shows the entry of its new row";
    EXPECT_EQ (model.rowComponents.size(), 1u);
    EXPECT_EQ (model.rowComponents.at (2), component);

    // Rows past the end get no component (the one handed back is released).
    EXPECT_EQ (model.refreshComponentForRow (3, false, nullptr), nullptr);

    // The list deletes a component it no longer needs: a later selection
    // must not reach it.
    delete component;
    EXPECT_TRUE (model.rowComponents.empty());
    // A selection after the deletion must still update selectedRow without touching the freed
    // component.
    model.selectedRowsChanged (2);
    EXPECT_EQ (model.selectedRow, 2);
}

TEST (SynthBrowser, SnapshotShowsTitleBodyFooterAndTheSelectedEntry)
{
    SkinFixture skin;
    const auto staged = juce::File (VELMORA_TEST_RESOURCES_DIR).getChildFile ("Images/SynthBrowser");
    staged.copyDirectoryTo (skin.root().getChildFile ("Images/SynthBrowser"));
    SynthBrowser panel;
    panel.setBounds (0, 0, 400, 600);
    panel.listBox.selectRow (0);

    // Amber means strong red, medium green and little blue, so it matches the active pictures and
    // the selected name colour.
    const auto isAmber = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 120 && c.getBlue() < 60; };

    for (int scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        const auto shot = snapshotArtefact (panel, "synth-browser", scale);
        EXPECT_TRUE (near (probe (shot, scale, 3, 3), juce::Colour (0xff101010))) << "title band";
        EXPECT_GT (countPixels (shot, scale, { 60, 5, 280, 34 }, [] (juce::Colour c) { return c.getBrightness() > 0.5f; }), 50 * scale * scale)
            << "title text";
        // The body picture must be drawn exactly black at this point, so no tolerance is used.
        EXPECT_EQ (probe (shot, scale, 5, 300), juce::Colours::black) << "body picture";
        EXPECT_TRUE (near (probe (shot, scale, 200, 575), juce::Colour (0xff161616))) << "footer strip";
        EXPECT_GT (countPixels (shot, scale, { 40, 60, 300, 190 }, isAmber), 100 * scale * scale) << "active picture";
        EXPECT_GT (countPixels (shot, scale, { 68, 266, 244, 20 }, isAmber), 10 * scale * scale) << "amber name";
    }
}

// The editor opens with the panel closed (no width): none of its pictures is
// decoded then. Opened and drawn, it shows the pictures' own pixels.
TEST (SynthBrowser, AClosedPanelDecodesNoPictureAndAnOpenedOneDrawsThePicturesPixels)
{
    SkinFixture skin;
    const auto staged = juce::File (VELMORA_TEST_RESOURCES_DIR).getChildFile ("Images/SynthBrowser");
    staged.copyDirectoryTo (skin.root().getChildFile ("Images/SynthBrowser"));
    // Cached pictures from earlier tests would already be decoded, so unused ones are dropped
    // first.
    juce::ImageCache::releaseUnusedImages();

    SynthBrowser panel;
    // A zero width stands for the closed panel.
    panel.setBounds (0, 44, 0, 600);
    auto* row = rowOf (panel, 0);
    ASSERT_NE (row, nullptr);

    // The pointer and pressed pictures have no reference decoding; only their validity and pending
    // state are checked.
    const struct
    {
        const char* what;
        juce::Image picture;
        juce::Image decoded; // as the file or the embedded data decodes
    } pictures[] = {
        { "body", panel.bodyPicture, juce::ImageFileFormat::loadFrom (VelmoraSkinPictures::SynthListBody_png, (size_t) VelmoraSkinPictures::SynthListBody_pngSize) },
        { "footer", panel.footerPicture, juce::ImageFileFormat::loadFrom (VelmoraSkinPictures::SynthListFooter_png, (size_t) VelmoraSkinPictures::SynthListFooter_pngSize) },
        { "entry", row->pictureButton.getNormalImage(), juce::ImageFileFormat::loadFrom (staged.getChildFile ("Velmora_normal.png")) },
        { "entry under the pointer", row->pictureButton.getOverImage(), {} },
        { "entry pressed", row->pictureButton.getDownImage(), {} },
    };

    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.what);
        ASSERT_TRUE (p.picture.isValid());
        // isPending must hold for every picture while the panel has no width.
        EXPECT_TRUE (LazyPicture::isPending (p.picture)) << "decoded while the panel is closed";
    }

    panel.setBounds (0, 44, 400, 600);
    // Drawing the opened panel is what makes the pictures decode.
    snapshotArtefact (panel, "synth-browser-opened", 1);

    for (const auto& p : pictures)
    {
        if (! p.decoded.isValid())
            continue;

        SCOPED_TRACE (p.what);
        // Bounds, pixel format and every pixel must match the directly decoded reference.
        ASSERT_EQ (p.picture.getBounds(), p.decoded.getBounds());
        EXPECT_EQ (p.picture.getFormat(), p.decoded.getFormat());
        int differing = 0;
        for (int y = 0; y < p.decoded.getHeight(); ++y)
            for (int x = 0; x < p.decoded.getWidth(); ++x)
                differing += p.picture.getPixelAt (x, y) != p.decoded.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }
}
