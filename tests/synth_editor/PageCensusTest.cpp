/*
 * Checks each synth display page against a table of the widgets it should bind, and checks the
 * arrow keys on every number box. Each census row gives the pages it belongs to, a widget kind, a
 * position in design space and an identifier template. The first test expands each template per
 * page with identifierFor, finds the widget by position and identifier, and drives the binding
 * both ways through checkBinding. It then compares the page's count of mappable widgets with the
 * row count. The second test shows each page on the desktop, sets every number box's parameter to
 * mid-range, presses up then down, and collects the boxes whose range is stepped.
 */
#include "PageFixture.h"

#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "synth_editor/LCDDisplayButton.h"
#include "synth_editor/NumberBoxText.h"
#include "support/OnDesktop.h"

#include <cmath>
#include <map>

using namespace displaytest;

namespace
{
// The kind decides how a row is found and checked: combo rows are matched as 70 wide and only
// type-checked, time rows must be time number boxes, and button rows are looked up as 20-by-20
// buttons, clicked, and left out of the mappable count.
enum class Kind
{
    number,
    time,
    combo,
    button
};

/** One bound widget: where it sits in the design space and what it binds.
    In `id`, "{P}" stands for the page's name and "{n}" for its LFO number. */
struct Row
{
    const char* pages; ///< the pages that have the row, separated by spaces
    Kind kind;
    // Top-left corner in the page's design space; with the width chosen by kind and a height of 24
    // it must equal the widget's designBounds exactly.
    int x, y;
    const char* id;
};

// Two rows may share a place, as Sync Ratio and Sub Level do at 1001,150 on the Osc pages; they
// are told apart because a widget is matched by place and overlay identifier together. The rows
// filed under "LFO1" hold both LFOs' identifiers, so that one page is checked for both.
const Row census[] = {
    // Amplifier pages.
    { "Amp1 Amp2", Kind::number, 371, 38, "{P} Vel_Att" },
    { "Amp1 Amp2", Kind::number, 371, 94, "{P} Vel_Env" },
    { "Amp1 Amp2", Kind::time, 551, 38, "{P} Attack" },
    { "Amp1 Amp2", Kind::time, 641, 38, "{P} Decay" },
    { "Amp1 Amp2", Kind::number, 731, 38, "{P} Sustain" },
    { "Amp1 Amp2", Kind::time, 821, 38, "{P} Sustain Time" },
    { "Amp1 Amp2", Kind::time, 911, 38, "{P} Release" },
    { "Amp1 Amp2", Kind::combo, 1001, 38, "{P} Loop" },
    { "Amp1 Amp2", Kind::number, 551, 150, "{P} Pan Mod LFO{n}" },
    { "Amp1 Amp2", Kind::number, 641, 150, "{P} Pan Mod Keyboard" },
    { "Amp1 Amp2", Kind::number, 731, 150, "{P} Pan Mod Env" },
    { "Amp1 Amp2", Kind::number, 821, 150, "{P} Level Mod LFO{n}" },
    { "Amp1 Amp2", Kind::number, 911, 150, "{P} Level Mod Keyboard" },
    // Filter pages.
    { "Filter1 Filter2", Kind::number, 371, 38, "{P} Env Vel_Att" },
    { "Filter1 Filter2", Kind::number, 371, 94, "{P} Env Vel_Env" },
    { "Filter1 Filter2", Kind::combo, 371, 150, "{P} Drive" },
    { "Filter1 Filter2", Kind::combo, 461, 150, "{P} Mode" },
    { "Filter1 Filter2", Kind::time, 551, 38, "{P} Env Attack" },
    { "Filter1 Filter2", Kind::time, 641, 38, "{P} Env Decay" },
    { "Filter1 Filter2", Kind::number, 731, 38, "{P} Env Sustain" },
    { "Filter1 Filter2", Kind::time, 821, 38, "{P} Env Sustain Time" },
    { "Filter1 Filter2", Kind::time, 911, 38, "{P} Env Release" },
    { "Filter1 Filter2", Kind::combo, 1001, 38, "{P} Env Loop" },
    { "Filter1 Filter2", Kind::number, 551, 150, "{P} Freq Mod LFO{n}" },
    { "Filter1 Filter2", Kind::number, 641, 150, "{P} Freq Mod Keyboard" },
    { "Filter1 Filter2", Kind::number, 731, 150, "{P} Freq Mod Env" },
    { "Filter1 Filter2", Kind::number, 821, 150, "{P} Res Mod LFO{n}" },
    { "Filter1 Filter2", Kind::number, 911, 150, "{P} Res Mod Keyboard" },
    { "Filter1 Filter2", Kind::number, 1001, 150, "{P} Res Mod Env" },
    // Oscillator pages.
    { "Osc1 Osc2", Kind::number, 371, 38, "{P} Pitch Env Initial" },
    { "Osc1 Osc2", Kind::number, 641, 38, "{P} Pitch Env Time" },
    { "Osc1 Osc2", Kind::number, 371, 150, "{P} Pitch Mod LFO{n}" },
    { "Osc1 Osc2", Kind::number, 453, 150, "{P} Pitch Mod Keyboard" },
    { "Osc1 Osc2", Kind::number, 641, 150, "{P} Pulse Width" },
    { "Osc1 Osc2", Kind::number, 731, 150, "{P} Pulse Width LFO{n}" },
    { "Osc1 Osc2", Kind::combo, 911, 150, "{P} Sub_Sync" },
    { "Osc1 Osc2", Kind::number, 1001, 150, "{P} Sync Ratio" },
    { "Osc1 Osc2", Kind::number, 1001, 150, "{P} Sub Level" },
    // The LFO page, both rows.
    { "LFO1", Kind::combo, 371, 38, "LFO1 Waveform" },
    { "LFO1", Kind::number, 461, 38, "LFO1 Pulse Width" },
    { "LFO1", Kind::button, 645, 40, "LFO1 Retrig" },
    { "LFO1", Kind::number, 731, 38, "LFO1 Offset" },
    { "LFO1", Kind::time, 821, 38, "LFO1 Delay" },
    { "LFO1", Kind::time, 911, 38, "LFO1 Attack" },
    { "LFO1", Kind::combo, 371, 150, "LFO2 Waveform" },
    { "LFO1", Kind::number, 461, 150, "LFO2 Pulse Width" },
    { "LFO1", Kind::button, 645, 150, "LFO2 Retrig" },
    { "LFO1", Kind::number, 731, 150, "LFO2 Offset" },
    { "LFO1", Kind::time, 821, 150, "LFO2 Delay" },
    { "LFO1", Kind::time, 911, 150, "LFO2 Attack" },
    // The keyboard, voice and vibrato page.
    { "Master", Kind::time, 11, 94, "Vibrato Delay" },
    { "Master", Kind::number, 11, 150, "Vibrato Error" },
    { "Master", Kind::time, 101, 94, "Vibrato Attack" },
    { "Master", Kind::number, 101, 150, "Vibrato MW_Amt" },
    { "Master", Kind::number, 371, 94, "Keyboard Octave" },
    { "Master", Kind::number, 371, 150, "Keyboard Pitch Bend Range" },
    { "Master", Kind::number, 461, 94, "Keyboard Semi" },
    { "Master", Kind::number, 461, 150, "Keyboard Stretch Tuning" },
    { "Master", Kind::number, 551, 94, "Keyboard Detune" },
    { "Master", Kind::number, 551, 150, "Keyboard Error" },
    { "Master", Kind::combo, 641, 94, "Voices" },
    { "Master", Kind::combo, 641, 150, "Voice Priority" },
    { "Master", Kind::combo, 911, 94, "Unison Voices" },
    { "Master", Kind::time, 911, 150, "Unison Delay" },
    { "Master", Kind::combo, 1001, 94, "Glissando Mode" },
};

juce::String identifierFor (const Row& row, const juce::String& page)
{
    // "{n}" takes the page name's last character, so "{P} Pan Mod LFO{n}" on page "Amp2" becomes
    // "Amp2 Pan Mod LFO2"; rows without placeholders, such as the LFO and Master rows, pass
    // through unchanged.
    return juce::String (row.id).replace ("{P}", page).replace ("{n}", page.getLastCharacters (1));
}

/** The mappable widget at the row's place whose overlay carries `id`. */
LCDMappableChildComp* mappableWidget (LCDDisplayComp& page, const Row& row, const juce::String& id)
{
    // Combo widgets are 70 wide and the others 84, all 24 high, so a number row at 371,38 looks
    // for the rectangle 371,38,84,24. When nothing matches the result is null, which checkBinding
    // turns into a failed assertion.
    const juce::Rectangle<int> bounds { row.x, row.y, row.kind == Kind::combo ? 70 : 84, 24 };
    for (auto* widget : widgetsOf<LCDMappableChildComp> (page))
        if (widget->designBounds == bounds && widget->overlay != nullptr && widget->overlay->paramName == id)
            return widget;
    return nullptr;
}

/** The number a box shows, in the unit its value is kept in. */
double shownNumber (NumberBoxComp& box)
{
    // A box with no value unit shows a plain number; otherwise the text is parsed, with the unit
    // it shows, into the unit the value is kept in, so it can be compared with the engine. Text
    // that does not parse gives NaN, which fails any EXPECT_NEAR it meets.
    const auto text = shownText (box);
    if (box.valueUnit.isEmpty())
        return text.getDoubleValue();

    return NumberBoxText::parseTypedValue (text, box.valueUnit, NumberBoxText::unitOf (text)).value_or (std::nan (""));
}

void checkBinding (PageFixture& fixture, LCDDisplayComp& page, const Row& row, const juce::String& id)
{
    // at throws for an unknown identifier; the caller has already asserted that the identifier
    // exists.
    auto& parameter = *fixture.processor.parametersById.at (id);

    if (row.kind == Kind::button)
    {
        // The button must be visible at a fixed 20-by-20 design rectangle; after the click the
        // parameter must reach exactly 1, and it is waited for because the pages write
        // asynchronously.
        auto* widget = widgetAt<LCDDisplayButton> (page, { row.x, row.y, 20, 20 });
        ASSERT_NE (widget, nullptr);
        widget->button.triggerClick();
        EXPECT_TRUE (fixture.waitForParameter (id, 1.0f)) << "the button writes its parameter";
        return;
    }

    auto* widget = mappableWidget (page, row, id);
    ASSERT_NE (widget, nullptr) << "no widget carrying this parameter at its place";
    // A row marked time must be a time number box, and a row of any other kind must not be one.
    EXPECT_EQ (dynamic_cast<LCDDisplayTimeNumberBox*> (widget) != nullptr, row.kind == Kind::time);

    if (auto* box = dynamic_cast<LCDDisplayNumberBox*> (widget))
    {
        // 0.3 of the normalised range, converted into the parameter's own units, is pushed from
        // the host side; the box must then hold that value within 1e-4.
        const auto target = parameter.convertFrom0to1 (0.3f);
        fixture.setParameter (id, target);
        EXPECT_NEAR (box->numberBox.getValue(), target, 1.0e-4) << "the box follows its parameter";

        // Two decimals of what it shows (milliseconds shown as seconds lose more).
        const auto played = fixture.engineValue (id);
        // The tolerance is the larger of 0.006 and 1% of the engine value: an engine value of 250
        // allows 2.5, one of 0.2 allows 0.006.
        EXPECT_NEAR (shownNumber (box->numberBox), played, std::max (0.006, 0.01 * std::abs (played)))
            << shownText (box->numberBox) << ": the box shows what the engine plays";

        // The other direction: setting the box with a synchronous notification must carry 0.7 of
        // the range into the parameter before the check, within 1e-3.
        const auto typed = parameter.convertFrom0to1 (0.7f);
        box->numberBox.setValue (typed, juce::sendNotificationSync);
        EXPECT_NEAR (fixture.value (id), typed, 1.0e-3) << "the parameter follows the box";
    }
    else
    {
        // Widgets that are not number boxes are only checked to be combo boxes; their binding is
        // not driven here.
        EXPECT_NE (dynamic_cast<LCDDisplayComboBox*> (widget), nullptr);
    }
}
} // namespace

TEST_F (PageFixture, EveryPageBindsTheWidgetsOfItsTableAndNoOthers)
{
    for (const juce::String pageName : { "Amp1", "Amp2", "Filter1", "Filter2", "Osc1", "Osc2", "LFO1", "Master" })
    {
        SCOPED_TRACE (pageName.toStdString());
        auto page = makePage (pageName, processor);
        layOut (*page, 1.0f);

        int mappableRows = 0;
        for (const auto& row : census)
        {
            // Tokenising on spaces means a row listed for "Amp1 Amp2" is checked on both of those
            // pages and skipped on the others.
            if (! juce::StringArray::fromTokens (row.pages, false).contains (pageName))
                continue;

            const auto id = identifierFor (row, pageName);
            SCOPED_TRACE (id.toStdString());
            // ASSERT ends the test at the first missing identifier, because checkBinding would
            // otherwise throw from at.
            ASSERT_TRUE (processor.parametersById.count (id) == 1) << "the identifier exists in the processor";
            checkBinding (*this, *page, row, id);
            // Buttons are not mappable widgets, so only the other rows count: the LFO1 page has 12
            // rows, 2 of them buttons, so 10 mappable widgets are expected.
            mappableRows += row.kind == Kind::button ? 0 : 1;
        }

        // A widget that no row describes makes the page's count larger than the row count and
        // fails here.
        EXPECT_EQ ((int) widgetsOf<LCDMappableChildComp> (*page).size(), mappableRows) << "a bound widget the table lacks";
    }
}

// The arrow keys over every number box of the pages: one press moves the
// value, a stepped one by at least one of its steps (a hundredth of a small
// range would snap back), and the other key brings it back.
TEST_F (PageFixture, ArrowKeysMoveEveryNumberBoxAndASteppedOneByWholeSteps)
{
    // Showing a page on the desktop needs a display, so the test is skipped on a machine without
    // one rather than failing.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    // Filled before the visibility check below, so a stepped box counts even when it is hidden.
    std::map<juce::String, float> steppedBoxes;

    for (const juce::String pageName : { "Amp1", "Amp2", "Filter1", "Filter2", "Osc1", "Osc2", "LFO1", "Master" })
    {
        SCOPED_TRACE (pageName.toStdString());
        auto page = makePage (pageName, processor);
        layOut (*page, 1.0f);
        // A box takes the keyboard focus as the pointer enters it, which only
        // a box in a window can.
        testsupport::showOnDesktop (*page);

        for (auto* widget : widgetsOf<LCDDisplayNumberBox> (*page))
        {
            ASSERT_NE (widget->overlay, nullptr);
            const auto id = widget->overlay->paramName;
            SCOPED_TRACE (id.toStdString());
            auto& parameter = *processor.parametersById.at (id);
            // An interval of 0 means a continuous range; only positive intervals are recorded.
            const auto step = parameter.getNormalisableRange().interval;
            if (step > 0.0f)
                steppedBoxes[id] = step;

            const auto start = parameter.convertFrom0to1 (0.5f);
            // One millionth of the range length tells "moved" from "back": for a range of 0 to
            // 1000 it is 0.001.
            const auto near = 1.0e-6f * parameter.getNormalisableRange().getRange().getLength();
            setParameter (id, start);
            auto& box = widget->numberBox;
            if (! box.isShowing())
                continue; // hidden until another setting shows it: no pointer reaches it

            // The simulated pointer entering the box's centre gives it the keyboard focus that the
            // key presses rely on.
            box.mouseEnter (testsupport::mouseEventAt (box, box.getLocalBounds().getCentre().toFloat(), {}));

            box.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
            // pumpUntil runs the message loop because the box's write reaches the parameter
            // asynchronously.
            EXPECT_TRUE (pumpUntil ([&] { return value (id) != start; }, 2000)) << "the up key moved nothing";
            // A continuous box must rise by at least one "near", a stepped one by at least its
            // step less one "near": with step 1 on a range of 0 to 10 the rise must be at least
            // 0.99999.
            EXPECT_GE (value (id) - start, std::max (step, 2.0f * near) - near) << start << " to " << value (id);

            box.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            // The down key must land within one "near" of the start, so up and down move by the
            // same amount.
            EXPECT_TRUE (pumpUntil ([&] { return std::abs (value (id) - start) <= near; }, 2000))
                << "the down key went to " << value (id) << ", not back to " << start;
        }
    }

    // The stepped boxes the loop above went through.
    EXPECT_EQ (steppedBoxes, (std::map<juce::String, float> { { "Keyboard Octave", 1.0f }, { "Keyboard Semi", 1.0f } }));
}
