// The display's number boxes show what the engine plays. The host parameters
// are linear on their ranges, while the engine takes some parameters through
// a curve: a box must print (and read) the engine's value, not the host's.

#include "PageFixture.h"

#include "plugincore/editor/ExtendedUIOverlayComp.h"

using namespace displaytest;

namespace
{
/** The number box of `page` that carries parameter `id`, or null. */
LCDDisplayNumberBox* boxFor (LCDDisplayComp& page, const juce::String& id)
{
    for (auto* box : widgetsOf<LCDDisplayNumberBox> (page))
        if (box->overlay != nullptr && box->overlay->paramName == id)
            return box;
    return nullptr;
}

struct Case
{
    const char* page;
    const char* id;
    float normalised;    ///< the host's position of the parameter
    const char* shown;   ///< what the box shows there
    const char* typed;   ///< the same engine value, typed as a player might
    float typedPosition; ///< the host position that typing gives
};

// Sustain times: 0..1000 s through the cube. The attack and the vibrato error
// are linear, so their boxes show the host value as before.
const Case cases[] = {
    { "Amp1", "Amp1 Sustain Time", 0.4f, "64.00 s", "64 s", 0.4f },
    { "Amp2", "Amp2 Sustain Time", 0.5f, "125.00 s", "125", 0.5f },
    { "Filter1", "Filter1 Env Sustain Time", 0.1f, "1.00 s", "1000 ms", 0.1f },
    { "Filter2", "Filter2 Env Sustain Time", 0.05f, "125.00 ms", "125 ms", 0.05f },
    { "Amp1", "Amp1 Attack", 0.5f, "7.50 s", "7502.5 ms", 0.5f },
    { "Master", "Vibrato Error", 0.25f, "25.00 %", "25 %", 0.25f },
};
} // namespace

TEST_F (PageFixture, NumberBoxesShowAndReadTheEnginesValueOfACurvedParameter)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto page = makePage (c.page, processor);
        auto* box = boxFor (*page, c.id);
        ASSERT_NE (box, nullptr);
        auto& parameter = *processor.parametersById.at (c.id);

        setParameter (c.id, parameter.convertFrom0to1 (c.normalised));
        EXPECT_EQ (shownText (box->numberBox), c.shown);

        setParameter (c.id, parameter.convertFrom0to1 (0.9f));
        type (box->numberBox, c.typed);
        EXPECT_NEAR (parameter.getValue(), c.typedPosition, 1.0e-5f) << "typed " << c.typed;
        EXPECT_EQ (shownText (box->numberBox), c.shown);
    }
}
