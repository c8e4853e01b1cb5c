/*
 * Drives the LFO page and the master page in both directions: picking an item or clicking a button
 * must write its parameter, and setting a parameter must reach box text, picture fields and
 * covers. Some values reach the page on setParameter alone, as the pulse width and cover checks
 * rely on, while the waveform, rate and retrig checks call updateUIFromEngine first. Covers are
 * checked by their bounds and by which component getComponentAt finds at a point.
 */
#include "PageFixture.h"

#include "synth_editor/LCDLfoComp.h"
#include "synth_editor/LCDVibratoUnisonComp.h"

using namespace displaytest;

namespace
{
// The base fixture is built before the page member, so processor exists when the page is
// constructed; the constructor body then lays out the finished page.
struct LfoPage : PageFixture
{
    LfoPage() { layOut (page, 1.0f); }
    LCDLfoComp page { "LFO1", processor };
};

/** True when the component under `point` of `page` is `cover`. */
bool coverTakesClickAt (juce::Component& page, juce::Component& cover, juce::Point<int> point)
{
    // A cover with empty bounds, or lying under another component at that point, is not what
    // getComponentAt returns, so this fails for it.
    return page.getComponentAt (point) == &cover;
}
} // namespace

TEST_F (LfoPage, WaveformBoxesWriteTheParameterAndDrawTheShape)
{
    auto& row = page.rows[0];
    EXPECT_EQ (row.waveformBox->comboBox.getText(), "Rect") << "before the first refresh";

    // Item 5 writes the value 5 and the picture switches to rampedNoise.
    pick (row.waveformBox->comboBox, 5);
    EXPECT_TRUE (waitForParameter ("LFO1 Waveform", 5.0f));
    EXPECT_EQ (row.picture->waveform.waveType, WaveformComponent::rampedNoise);

    setParameter ("LFO2 Waveform", 2.0f);
    page.updateUIFromEngine();
    EXPECT_EQ (page.rows[1].waveformBox->comboBox.getText(), "Tri");
    EXPECT_EQ (page.rows[1].picture->waveform.waveType, WaveformComponent::triangle);
}

TEST_F (LfoPage, PulseWidthOffsetRateAndRetrigReachThePictureAndButtons)
{
    auto& picture = page.rows[0].picture->waveform;
    // Each pulse width is drawn as its share of 99: 50 gives 50 / 99, about 0.505, and 99 gives 1.
    for (const auto& [width, share] : { std::pair { 99.0f, 1.0f }, std::pair { 50.0f, 50.0f / 99.0f }, std::pair { 1.0f, 1.0f / 99.0f } })
    {
        setParameter ("LFO1 Pulse Width", width);
        EXPECT_FLOAT_EQ (picture.pulseWidth, share);
    }

    setParameter ("LFO1 Offset", 90.0f);
    EXPECT_FLOAT_EQ (picture.startPhase, 90.0f) << "the offset is drawn as radians, unconverted";

    // With sync off the picture's cycles follow the free rate; with sync on they take the sync
    // rate's value, 14, unchanged.
    setParameter ("LFO1 Sync", 0.0f);
    setParameter ("LFO1 Rate Free", 0.9f);
    page.updateUIFromEngine();
    EXPECT_NEAR (picture.cycles, 0.9f, 1.0e-4f);
    setParameter ("LFO1 Sync", 1.0f);
    setParameter ("LFO1 Rate Sync", 14.0f);
    page.updateUIFromEngine();
    EXPECT_FLOAT_EQ (picture.cycles, 14.0f);

    auto& retrig = page.rows[1].retrigButton->button;
    // Each click toggles the button and writes the parameter; setting the parameter and refreshing
    // then has to turn the toggle back on.
    retrig.triggerClick();
    EXPECT_TRUE (waitForParameter ("LFO2 Retrig", 1.0f));
    retrig.triggerClick();
    EXPECT_TRUE (waitForParameter ("LFO2 Retrig", 0.0f));
    setParameter ("LFO2 Retrig", 1.0f);
    page.updateUIFromEngine();
    EXPECT_TRUE (retrig.getToggleState());

    const auto& lfo2 = page.rows[1].picture->waveform;
    // Everything the second picture draws from, compared whole before and after delay and attack
    // change.
    auto drawing = [&lfo2] { return std::tuple (lfo2.cycles, lfo2.pulseWidth, lfo2.startPhase, lfo2.waveType); };
    const auto before = drawing();
    setParameter ("LFO2 Delay", 3000.0f);
    setParameter ("LFO2 Attack", 2000.0f);
    page.updateUIFromEngine();
    EXPECT_EQ (drawing(), before) << "delay and attack leave the pictures as they are";
}

TEST_F (LfoPage, EachHalfIsDarkenedAndBlockedWhileItsLfoIsOff)
{
    setParameter ("LFO1 Enabled", 0.0f);
    setParameter ("LFO2 Enabled", 1.0f);
    const auto w = page.getWidth(), half = page.getHeight() / 2;

    // The first LFO is off, so its cover spans the full top half of the page; the second is on, so
    // its cover is empty.
    EXPECT_EQ (page.rows[0].section.cover.getBounds(), juce::Rectangle<int> (0, 0, w, half));
    EXPECT_TRUE (page.rows[1].section.cover.getBounds().isEmpty());
    EXPECT_TRUE (coverTakesClickAt (page, page.rows[0].section.cover, { 400, 50 }));
    EXPECT_FALSE (coverTakesClickAt (page, page.rows[1].section.cover, { 400, 160 }));

    // After laying out again at twice the size, the cover still spans the whole top half.
    layOut (page, 2.0f);
    EXPECT_EQ (page.rows[0].section.cover.getBounds(), juce::Rectangle<int> (0, 0, page.getWidth(), page.getHeight() / 2));

    setParameter ("LFO1 Enabled", 1.0f);
    EXPECT_TRUE (page.rows[0].section.cover.getBounds().isEmpty()) << "switching on restores the half at once";
    EXPECT_TRUE (page.disabledCover.getBounds().isEmpty()) << "the frame's own cover is never used here";
}

namespace
{
struct MasterPage : PageFixture
{
    MasterPage() { layOut (page, 1.0f); }
    LCDVibratoUnisonComp page { "Master", processor };
};
} // namespace

TEST_F (MasterPage, CoversStandOverTheirSectionsWhileSwitchedOff)
{
    setParameter ("Vibrato Enabled", 0.0f);
    setParameter ("Unison Enabled", 0.0f);
    setParameter ("Glissando Enabled", 0.0f);

    struct Case
    {
        int width;
        juce::Rectangle<int> vibrato, unison, glide;
    };
    // The vibrato cover spans the first third of the width (1200 / 3 = 400, 1095 / 3 = 365). The
    // zero heights are replaced by the page height, 186.
    for (const auto& c : { Case { 1200, { 0, 0, 400, 0 }, { 991, 0, 99, 0 }, { 1090, 0, 99, 0 } },
                           Case { 1095, { 0, 0, 365, 0 }, { 905, 0, 90, 0 }, { 995, 0, 90, 0 } } })
    {
        page.setSize (c.width, 186);
        EXPECT_EQ (page.vibrato.cover.getBounds(), c.vibrato.withHeight (186));
        EXPECT_EQ (page.unison.cover.getBounds(), c.unison.withHeight (186));
        EXPECT_EQ (page.glide.cover.getBounds(), c.glide.withHeight (186));
    }

    setParameter ("Vibrato Enabled", 1.0f);
    setParameter ("Glissando Enabled", 1.0f);
    EXPECT_TRUE (page.vibrato.cover.getBounds().isEmpty());
    EXPECT_TRUE (page.glide.cover.getBounds().isEmpty());
    // Unison stays off, so its cover remains; at the last width, 1095, it runs from 905 to 995,
    // which takes in the point at 950.
    EXPECT_FALSE (page.unison.cover.getBounds().isEmpty());
    EXPECT_TRUE (coverTakesClickAt (page, page.unison.cover, { 950, 100 }));
    EXPECT_FALSE (coverTakesClickAt (page, page.unison.cover, { 400, 100 })) << "the keyboard part has no cover";
}

TEST_F (MasterPage, DropDownBoxesMapTheirItemsToParameterValues)
{
    struct Pick
    {
        LCDDisplayComboBox* box;
        int id;
        const char* parameter;
        float value;
    };
    // Item ids do not equal values: Voices item 5 writes 12 and item 10 writes 32, and Unison
    // Voices item 2 writes 4.
    const Pick picks[] = {
        { page.voicesBox, 5, "Voices", 12.0f },
        { page.voicesBox, 1, "Voices", 1.0f },
        { page.voicesBox, 10, "Voices", 32.0f },
        { page.priorityBox, 2, "Voice Priority", 2.0f }, // neither the default (3) nor the item shown first
        { page.unisonVoicesBox, 2, "Unison Voices", 4.0f },
        { page.unisonVoicesBox, 1, "Unison Voices", 2.0f },
        { page.glideModeBox, 2, "Glissando Mode", 1.0f },
    };
    for (const auto& p : picks)
    {
        pick (p.box->comboBox, p.id);
        EXPECT_TRUE (waitForParameter (p.parameter, p.value)) << p.parameter << " item " << p.id;
    }

    struct Shown
    {
        const char* parameter;
        float value;
        LCDDisplayComboBox* box;
        const char* text;
    };
    // The other direction: each value is set, the page refreshed, and the shown text read back.
    const Shown shown[] = {
        { "Voices", 3.0f, page.voicesBox, "32" },
        { "Voices", 8.0f, page.voicesBox, "8" },
        { "Voices", 1.0f, page.voicesBox, "Mono" },
        { "Voice Priority", 1.0f, page.priorityBox, "High" }, // not the value picked above
        { "Unison Voices", 4.0f, page.unisonVoicesBox, "4" },
        { "Unison Voices", 2.0f, page.unisonVoicesBox, "2" },
        { "Glissando Mode", 0.0f, page.glideModeBox, "Const" },
        { "Glissando Mode", 1.0f, page.glideModeBox, "Prop" },
    };
    for (const auto& s : shown)
    {
        setParameter (s.parameter, s.value);
        page.updateUIFromEngine();
        EXPECT_EQ (s.box->comboBox.getText(), s.text) << s.parameter << " = " << s.value;
    }
}
