// The filter mode buttons on the main panel: the picture a pressed button
// shows against what the engine does with white noise at the value the press
// gives the filter.

#include "PanelFixture.h"

#include "FilterNoiseSpectrum.h"
#include "rui_components/ResizableImageButtonComp.h"

using namespace displaytest;

namespace
{
enum class Response
{
    lowPass,
    bandPass,
    highPass,
    other
};

std::string nameOf (Response r)
{
    switch (r)
    {
        case Response::lowPass: return "low-pass";
        case Response::bandPass: return "band-pass";
        case Response::highPass: return "high-pass";
        case Response::other: break;
    }
    return "other";
}

/** Which of the three shapes a picture's lit glyph draws, read from the
    picture: for each column, the height of the topmost glyph pixel (amber,
    bright), above the lit bar along the bottom edge. A low-pass stands high
    on the left and low on the right, a high-pass the other way round, a
    band-pass stands high only in the middle. */
Response drawnResponse (const juce::Image& picture)
{
    const int barTop = juce::roundToInt ((float) picture.getHeight() * 0.78f);
    std::vector<int> tops;

    for (int x = 0; x < picture.getWidth(); ++x)
        for (int y = 0; y < barTop; ++y)
            if (const auto c = picture.getPixelAt (x, y); c.getBrightness() > 0.6f && c.getSaturation() > 0.5f)
            {
                tops.push_back (y);
                break;
            }

    if (tops.size() < 5)
        return Response::other;

    const auto [highest, lowest] = std::minmax_element (tops.begin(), tops.end());
    if (*lowest - *highest < 2)
        return Response::other;

    // The mean height (0 at the glyph's lowest point, 1 at its highest) of
    // the columns from fraction `from` to fraction `to` of the glyph's width.
    const auto height = [&] (float from, float to) {
        const auto n = (float) tops.size();
        const auto first = (size_t) (from * n), last = std::max (first + 1, (size_t) (to * n));
        float sum = 0.0f;
        for (auto i = first; i < last; ++i)
            sum += (float) (*lowest - tops[i]) / (float) (*lowest - *highest);
        return sum / (float) (last - first);
    };

    const auto left = height (0.0f, 0.2f), middle = height (0.4f, 0.6f), right = height (0.8f, 1.0f);
    if (left - right > 0.5f)
        return Response::lowPass;
    if (right - left > 0.5f)
        return Response::highPass;
    if (middle - std::max (left, right) > 0.5f)
        return Response::bandPass;
    return Response::other;
}

/** Where white noise through filter `filter` (1 or 2) at 1 kHz, without
    resonance or modulation, in mode `modeValue`, keeps most energy per
    hertz: 100-300 Hz (low-pass), 700-1400 Hz (band-pass) or 5-12 kHz
    (high-pass). */
Response heardResponse (int filter, float modeValue)
{
    const FilterNoiseSpectrum heard (filter, modeValue);
    const double low = heard.bandPower (100.0, 300.0), band = heard.bandPower (700.0, 1400.0),
                 high = heard.bandPower (5000.0, 12000.0);
    if (low > band && low > high)
        return Response::lowPass;
    if (high > band && high > low)
        return Response::highPass;
    return band > 0.0 ? Response::bandPass : Response::other;
}
} // namespace

TEST_F (PanelFixture, EachFilterModeButtonShowsTheResponseItsValuePlays)
{
    for (const juce::String filter : { "Filter1", "Filter2" })
        for (const juce::String option : { "LP", "BP", "HP", "LP_type2", "BP_type2", "HP_type2" })
        {
            const auto name = filter + " Mode_" + option;
            SCOPED_TRACE (name.toStdString());

            // The slope (picked on the filter's page) decides which of each
            // pair the panel shows.
            setParameter (filter + " Mode", option.endsWith ("_type2") ? 2.0f : 1.0f);
            auto* button = dynamic_cast<ResizableImageButtonComp*> (controlNamed (name));
            ASSERT_NE (button, nullptr);
            ASSERT_TRUE (button->isVisible());

            auto& face = button->innerButton;
            auto& target = static_cast<juce::Component&> (face);
            const auto centre = face.getLocalBounds().getCentre().toFloat();
            target.mouseDown (testsupport::mouseEventAt (face, centre));
            target.mouseUp (testsupport::mouseEventAt (face, centre, {}));
            ASSERT_TRUE (pumpUntil ([&face] { return ! face.isDown(); })) << "the press shows its end";
            ASSERT_TRUE (face.getToggleState());

            const auto modeValue = value (filter + " Mode");
            const auto drawn = drawnResponse (face.getCurrentImage());
            EXPECT_NE (drawn, Response::other) << "the picture draws none of the three shapes";
            EXPECT_EQ (nameOf (drawn), nameOf (heardResponse (filter.getTrailingIntValue(), modeValue)))
                << "mode value " << modeValue;
        }
}

namespace
{
/** The first staged factory preset (by file name) that plays filter
    `filter` (switched on) in mode `modeValue`, or an empty file. */
juce::File factoryPresetWithMode (int filter, int modeValue)
{
    const juce::File factory (VELMORA_TEST_RESOURCES_DIR "/Presets/Factory");
    auto files = factory.findChildFiles (juce::File::findFiles, true, "*.Velmora");
    files.sort();
    const auto prefix = "Filter" + juce::String (filter);

    for (const auto& file : files)
    {
        const auto document = juce::XmlDocument::parse (file);
        const auto* data = document != nullptr ? document->getChildByName ("EngineData") : nullptr;
        const auto* common = data != nullptr ? data->getChildByName ("CommonData") : nullptr;

        if (common != nullptr && common->getDoubleAttribute (prefix + "Enabled") == 1.0
            && juce::roundToInt (common->getDoubleAttribute (prefix + "Mode")) == modeValue)
            return file;
    }

    return {};
}

/** The two filter sections of the panel as it draws them now, one above the
    other. */
juce::Image filterSections (VelmoraMainComponent& panel, ResizableImageComponent& plate1, ResizableImageComponent& plate2)
{
    const auto shot1 = panel.createComponentSnapshot (plate1.getBounds());
    const auto shot2 = panel.createComponentSnapshot (plate2.getBounds());
    juce::Image both (juce::Image::RGB, std::max (shot1.getWidth(), shot2.getWidth()), shot1.getHeight() + shot2.getHeight(), true);
    juce::Graphics g (both);
    g.drawImageAt (shot1, 0, 0);
    g.drawImageAt (shot2, 0, shot1.getHeight());
    return both;
}

/** The shots in rows of four, each under its caption. */
juce::Image sheetOf (const std::vector<std::pair<juce::String, juce::Image>>& shots, float fontHeight)
{
    constexpr int columns = 4;
    const int caption = juce::roundToInt (fontHeight * 1.6f), gap = juce::roundToInt (fontHeight);
    int cellWidth = 1, cellHeight = 1;
    for (const auto& [text, shot] : shots)
    {
        cellWidth = std::max (cellWidth, shot.getWidth() + gap);
        cellHeight = std::max (cellHeight, caption + shot.getHeight() + gap);
    }

    const int rows = std::max (1, ((int) shots.size() + columns - 1) / columns);
    juce::Image sheet (juce::Image::RGB, columns * cellWidth, rows * cellHeight, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff202020u));
    g.setColour (juce::Colours::white);
    g.setFont (fontHeight);

    for (size_t i = 0; i < shots.size(); ++i)
    {
        const auto& [text, shot] = shots[i];
        const int x = (int) (i % columns) * cellWidth, y = (int) (i / columns) * cellHeight;
        g.drawText (text, x + 4, y, cellWidth - 8, caption, juce::Justification::centredLeft);
        g.drawImageAt (shot, x, y + caption);
    }
    return sheet;
}
} // namespace

// Every mode button lit by a factory preset that plays its mode (by the mode
// itself where no factory preset plays it), photographed with both filter
// sections at the design size and at twice it (each button's shot and a sheet
// of them all, kept in the build folder for people to look at). Loading such
// a preset shows that button, lit, and no other button of its filter.
TEST_F (PanelFixture, FactoryPresetsLightTheModeButtonsOfTheirFilters)
{
    const auto options = processor.engine->getRadioButtonMap();
    auto* plate1 = controlNamed ("1group_Selection_Filter1");
    auto* plate2 = controlNamed ("1group_Selection_Filter2");
    ASSERT_TRUE (plate1 != nullptr && plate2 != nullptr);

    const auto folder = juce::File (VELMORA_TEST_SCREENSHOTS_DIR).getSiblingFile ("filter-modes");
    ASSERT_TRUE (folder.createDirectory());
    const auto writePng = [] (const juce::Image& picture, const juce::File& target) {
        target.deleteFile();
        juce::FileOutputStream out (target);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, out);
    };

    std::vector<std::pair<juce::String, juce::Image>> shots1x, shots2x;
    juce::StringArray unused;

    for (const int filter : { 1, 2 })
    {
        const auto id = "Filter" + juce::String (filter) + " Mode";
        const auto& buttons = filter == 1 ? panel->filter1ModeButtons : panel->filter2ModeButtons;
        const auto [first, last] = options.equal_range (id);

        for (auto option = first; option != last; ++option)
        {
            const auto name = *option->second.optionId;
            const auto modeValue = option->second.buttonValue;
            const auto preset = factoryPresetWithMode (filter, modeValue);
            SCOPED_TRACE (name.toStdString());

            if (preset.existsAsFile())
            {
                processor.loadPreset (preset.getFullPathName());
                ASSERT_TRUE (pumpUntil ([&] { return juce::roundToInt (value (id)) == modeValue; }));
            }
            else
            {
                unused.add (name + " (" + juce::String (modeValue) + ")");
                setParameter (id, (float) modeValue);
            }
            deliverPending();

            juce::StringArray lit;
            for (auto* button : buttons)
                if (button != nullptr && button->isVisible()
                    && dynamic_cast<ResizableImageButtonComp&> (*button).innerButton.getToggleState())
                    lit.add (button->controlName);
            EXPECT_EQ (lit, juce::StringArray (name)) << preset.getFileName();

            const auto caption = name + " = " + juce::String (modeValue) + " "
                               + (preset.existsAsFile() ? "in " + preset.getFileNameWithoutExtension() : "(no factory preset)");
            for (const int scale : { 1, 2 })
            {
                // The width at which the panel's design is drawn at `scale` (its
                // pictures fill 90 % of the width).
                panel->setBounds (0, 0, juce::roundToInt (1437.0f * (float) scale / 0.9f) + 1, 800 * scale);
                ASSERT_TRUE (pumpUntil ([this] { return ! panel->isStillLoading(); }, 30000));
                auto shot = filterSections (*panel, *plate1, *plate2);
                const auto file = folder.getChildFile (name.replaceCharacter (' ', '-') + "-" + juce::String (scale) + "x.png");
                ASSERT_TRUE (writePng (shot, file)) << file.getFullPathName();
                (scale == 1 ? shots1x : shots2x).emplace_back (caption, std::move (shot));
            }
            std::cout << "[          ] " << caption << ": " << name.replaceCharacter (' ', '-') << "-{1x,2x}.png\n";
        }
    }

    for (const auto& [shots, file] : { std::pair { &shots1x, "filter-modes-1x.png" }, std::pair { &shots2x, "filter-modes-2x.png" } })
    {
        const auto target = folder.getChildFile (file);
        ASSERT_TRUE (writePng (sheetOf (*shots, shots == &shots1x ? 14.0f : 28.0f), target));
        std::cout << "[          ] screenshot " << target.getFullPathName() << "\n";
    }

    if (! unused.isEmpty())
        std::cout << "[          ] no factory preset plays " << unused.joinIntoString (", ") << "\n";
}
