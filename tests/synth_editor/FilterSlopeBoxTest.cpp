// The slope box of each filter page against the slope the engine plays: the
// text the box shows after the player picks a slope is the slope by which
// white noise through the engine falls in the mode that pick gave the filter.

#include "FilterNoiseSpectrum.h"
#include "PageFixture.h"

#include "synth_editor/LCDFilterComp.h"

#include <vector>

using namespace displaytest;

namespace
{
/** One side on which a mode's response falls: measured from `nearHz`, next
    to the pass band, one octave further away. */
struct FallingSide
{
    const char* name;
    double nearHz, farHz;
};

/** Where each kind of mode falls, with the filter at 1 kHz: a low-pass above,
    a high-pass below, a band-pass on both sides, the formant bands (all at or
    below 1.5 kHz) above their highest. Far enough out for the slope to have
    settled, near enough for the single-precision filter to be well above its
    noise floor. The notches (5, 6) fall on neither side. */
std::vector<FallingSide> fallingSides (int mode)
{
    const FallingSide above { "above", 4000.0, 8000.0 }, below { "below", 400.0, 200.0 },
        aboveFormants { "above", 6000.0, 12000.0 };

    switch ((mode - 1) / 2)
    {
        case 0: return { above };
        case 1: return { below, above };
        case 3: return { below };
        case 4: return { aboveFormants };
        default: return {};
    }
}

/** The box text for a measured slope: whole poles of 6 dB per octave. */
juce::String slopeText (double dbPerOctave)
{
    return juce::String (6 * juce::roundToInt (dbPerOctave / 6.0)) + " dB";
}
} // namespace

TEST_F (PageFixture, EachFilterPagesSlopeBoxNamesTheSlopeTheEnginePlaysInTheModeThePlayersPickGives)
{
    for (const int filter : { 1, 2 })
    {
        const auto pageName = "Filter" + juce::String (filter);
        const auto modeId = pageName + " Mode";
        SCOPED_TRACE (pageName.toStdString());
        LCDFilterComp page (pageName, processor);
        layOut (page, 1.0f);
        auto& box = page.slopeBox->comboBox;

        for (const int firstOfPair : { 1, 3, 7, 9 })
        {
            // The panel's mode buttons (or a preset) choose the kind; the
            // player then picks the second slope of the pair and the first again.
            setParameter (modeId, (float) firstOfPair);
            page.updateUIFromEngine();

            for (const int item : { 2, 1 })
            {
                pick (box, item);
                deliverPending();
                const auto mode = juce::roundToInt (value (modeId));
                ASSERT_EQ (mode, firstOfPair + item - 1) << "the pick stepped the mode to its partner";
                const auto shown = box.getText();

                juce::String measurements;
                for (const auto& side : fallingSides (mode))
                {
                    const auto measured = measuredSlopePerOctave (filter, (float) mode, side.nearHz, side.farHz);
                    EXPECT_EQ (shown, slopeText (measured))
                        << "value " << mode << " falls " << measured << " dB per octave " << side.name << " its pass band";
                    measurements << juce::String (measured, 1) << " " << side.name << " ";
                }
                std::cout << "[          ] " << pageName << " value " << mode << ": \"" << shown << "\", measured "
                          << measurements << "(dB per octave)\n";
            }
        }
    }
}

// Factory presets that play a high-pass of two poles (Frost Field, filter 1)
// and a band-pass of two and two poles (Tin Snare, filter 2): each page
// shows the slope its preset plays once the preset is loaded. Pictures of the
// two pages are kept in the build folder.
TEST_F (PageFixture, FactoryPresetsShowTheSlopesTheirFiltersPlay)
{
    const juce::File factory (VELMORA_TEST_RESOURCES_DIR "/Presets/Factory");
    const juce::File folder (VELMORA_TEST_SCREENSHOTS_DIR);
    ASSERT_TRUE (folder.createDirectory());

    const struct
    {
        const char* preset;
        const char* page;
        int mode;
        const char* shown;
    } cases[] = {
        { "Pad/HN - Frost Field.Velmora", "Filter1", 7, "12 dB" },
        { "Drums/HN - Tin Snare.Velmora", "Filter2", 4, "12 dB" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preset);
        LCDFilterComp page (c.page, processor);
        layOut (page, 1.0f);
        const auto modeId = juce::String (c.page) + " Mode";

        processor.loadPreset (factory.getChildFile (c.preset).getFullPathName());
        ASSERT_TRUE (pumpUntil ([&] { return juce::roundToInt (value (modeId)) == c.mode; }, 2000));
        deliverPending();
        EXPECT_EQ (page.slopeBox->comboBox.getText(), c.shown);

        const auto file = folder.getChildFile (juce::String (c.preset).fromLastOccurrenceOf (" - ", false, false).upToFirstOccurrenceOf (".", false, false).replaceCharacter (' ', '-')
                                               + "-" + c.page + "-slope.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (page.createComponentSnapshot (page.getLocalBounds()), out));
        std::cout << "[          ] screenshot " << file.getFullPathName() << "\n";
    }
}
