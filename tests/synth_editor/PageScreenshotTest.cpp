/*
 * Writes PNG pictures of every display page at the design size and at twice it, plus one contact
 * sheet of the 1x pictures. The test switches the sections on and sets a few parameters so the
 * pages show varied values, then builds one page of each kind. The shoot lambda lays a page out at
 * each scale, snapshots it, writes the file and keeps the 1x shot for the sheet. After the main
 * round, four sections are switched off and three pages are shot again.
 */
#include "PageFixture.h"

#include "synth_editor/LCDAmpComp.h"
#include "synth_editor/LCDFilterComp.h"
#include "synth_editor/LCDLfoComp.h"
#include "synth_editor/LCDOscComp.h"
#include "synth_editor/LCDVibratoUnisonComp.h"

using namespace displaytest;

namespace
{
void writePng (const juce::Image& picture, const juce::File& file)
{
    // A JUCE FileOutputStream writes at the end of an existing file, so the old picture is removed
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
}

/** The 1x shots one under the other, each under its name. */
juce::Image contactSheet (const std::vector<std::pair<juce::String, juce::Image>>& shots)
{
    constexpr int caption = 22;
    int width = 0, height = 0;
    for (const auto& [name, shot] : shots)
    {
        width = juce::jmax (width, shot.getWidth());
        // Shots stack vertically, each under a 22-pixel caption: eleven 1100-by-186 shots make a
        // sheet 1100 wide and 11 × 208 = 2288 high.
        height += caption + shot.getHeight();
    }

    // Created cleared and then filled dark grey, so a narrower shot leaves a dark margin on its
    // right.
    juce::Image sheet (juce::Image::RGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff202020u));
    int y = 0;
    for (const auto& [name, shot] : shots)
    {
        g.setColour (juce::Colours::white);
        g.setFont (15.0f);
        g.drawText (name, 6, y, width - 12, caption, juce::Justification::centredLeft);
        g.drawImageAt (shot, 0, y + caption);
        y += caption + shot.getHeight();
    }
    return sheet;
}
} // namespace

// Pictures of every page at the design size and at twice it, kept in the build
// folder for people to look at, with a contact sheet of the 1x shots. The
// sections are switched on for the page shots; the last shots show the covers
// of switched-off sections.
TEST_F (PageFixture, EveryPageIsPhotographedAt1xAnd2x)
{
    const juce::File folder (VELMORA_TEST_SCREENSHOTS_DIR);
    // createDirectory also succeeds when the folder already exists.
    ASSERT_TRUE (folder.createDirectory());

    // Sections are switched on first so the pages draw their controls rather than the covers of
    // switched-off sections.
    for (const auto* id : { "Osc1 Enabled", "Osc2 Enabled", "Filter1 Enabled", "Filter2 Enabled", "Amp1 Enabled", "Amp2 Enabled",
                            "LFO1 Enabled", "LFO2 Enabled", "Vibrato Enabled", "Unison Enabled", "Glissando Enabled" })
        setParameter (id, 1.0f);
    const std::pair<const char*, float> values[] = {
        { "Amp1 Attack", 200.0f },
        { "Amp1 Sustain", 0.6f },
        { "Amp1 Sustain Time", 400.0f },
        { "Filter1 Mode", 2.0f },
        { "Filter1 Env Slope", 0.0f },
        { "Osc1 Pitch Env Initial", 50.0f },
        { "Osc1 Pitch Env Time", 30.0f },
        { "Osc2 Sub_Sync", 2.0f },
        { "LFO2 Waveform", 4.0f },
        { "LFO1 Pulse Width", 30.0f },
        { "LFO1 Waveform", 3.0f },
        { "LFO2 Retrig", 1.0f },
        { "Voices", 16.0f },
    };
    for (const auto& [id, v] : values)
        setParameter (id, v);

    LCDAmpComp amp1 ("Amp1", processor), amp2 ("Amp2", processor);
    LCDFilterComp filter1 ("Filter1", processor), filter2 ("Filter2", processor);
    LCDOscComp osc1 ("Osc1", processor), osc2 ("Osc2", processor);
    LCDLfoComp lfo ("LFO1", processor);
    LCDVibratoUnisonComp master ("Master", processor);
    const std::pair<const char*, LCDDisplayComp*> pages[] = {
        { "Amp1", &amp1 },
        { "Amp2", &amp2 },
        { "Filter1", &filter1 },
        { "Filter2", &filter2 },
        { "Osc1", &osc1 },
        { "Osc2", &osc2 },
        { "LFO", &lfo },
        { "Master", &master },
    };
    // Pages are built after the values are set, and each reads the engine once so that it shows
    // them.
    for (const auto& [name, page] : pages)
        page->updateUIFromEngine();

    std::vector<std::pair<juce::String, juce::Image>> sheet;
    // Each call lays the page out again at 1x and then at 2x, so a page shot a second time is
    // first brought back from 2x.
    auto shoot = [&] (const juce::String& name, LCDDisplayComp& page) {
        for (const int scale : { 1, 2 })
        {
            layOut (page, (float) scale);
            const auto shot = page.createComponentSnapshot (page.getLocalBounds());
            // The display is 1100 design pixels wide, so the snapshot must be 1100 times the
            // scale.
            EXPECT_EQ (shot.getWidth(), 1100 * scale);
            writePng (shot, folder.getChildFile (name + "-" + juce::String (scale) + "x.png"));
            if (scale == 1)
                sheet.emplace_back (name, shot);
        }
    };

    for (const auto& [name, page] : pages)
        shoot (name, *page);

    // LFO2 stays switched on, so on the LFO page only the first LFO's section shows a cover.
    setParameter ("Osc2 Enabled", 0.0f);
    setParameter ("LFO1 Enabled", 0.0f);
    setParameter ("Vibrato Enabled", 0.0f);
    setParameter ("Unison Enabled", 0.0f);
    shoot ("Osc2 switched off", osc2);
    shoot ("LFO1 switched off", lfo);
    shoot ("Vibrato and unison switched off", master);

    writePng (contactSheet (sheet), folder.getChildFile ("contact-sheet.png"));
}
