// Typing into the display's number boxes: every box of every page, as the
// pages build them, takes a number alone (in the unit the box shows) and a
// number with that unit, limits a number beyond its range as it limits any
// value, and leaves its value as it was for text it cannot read. The player
// clicks the box, types and presses return, in the page's own window.

#include "PageFixture.h"

#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "support/OnDesktop.h"
#include "support/PeerInput.h"
#include "synth_editor/NumberBoxText.h"

#include <map>
#include <set>

using namespace displaytest;

namespace
{
/** The number a shown text starts with, as it is shown ("-3.00 st" -> "-3.00"). */
juce::String numberOf (const juce::String& shownText)
{
    const auto unit = NumberBoxText::unitOf (shownText);
    return shownText.dropLastCharacters (unit.length()).trim();
}

struct TypedValues : PageFixture
{
    /** Clicks `box` open for typing, types `text` and presses return, as a
        player does. The field closes, and the box reads the text, once the
        message loop hands on the return: run in short steps here, as the
        rows of every box add up. */
    void typeInto (LCDDisplayComp& page, NumberBoxComp& box, const juce::String& text)
    {
        testsupport::PeerInput::press (page, page.getLocalPoint (&box, box.getLocalBounds().getCentre()));
        auto* field = valueField (box);
        ASSERT_TRUE (field != nullptr && field->getCurrentTextEditor() != nullptr) << "a click did not open the box for typing";

        testsupport::PeerInput::type (page, text);
        testsupport::PeerInput::key (page, juce::KeyPress (juce::KeyPress::returnKey));
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        while (field->getCurrentTextEditor() != nullptr && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        ASSERT_EQ (field->getCurrentTextEditor(), nullptr) << "return did not close the box's field";
    }

    /** The text `box` shows with its parameter at `position` (0..1 of its range). */
    juce::String textAt (NumberBoxComp& box, const juce::String& id, float position)
    {
        setParameter (id, processor.parametersById.at (id)->convertFrom0to1 (position));
        return shownText (box);
    }

    /** Every box of `page` that shows now and is not in `done` yet: one row
        of each kind typed into it. */
    void typeIntoShownBoxes (LCDDisplayComp& page, std::set<juce::String>& done)
    {
        for (auto* widget : widgetsOf<LCDDisplayNumberBox> (page))
        {
            auto& box = widget->numberBox;
            const auto id = widget->overlay->paramName;
            if (! box.isShowing() || done.count (id) > 0)
                continue;

            done.insert (id);
            SCOPED_TRACE (id.toStdString());

            // What the box shows at four places of its range, all different,
            // so no row types what the box shows already.
            const auto low = textAt (box, id, 0.2f), middle = textAt (box, id, 0.4f),
                       upper = textAt (box, id, 0.55f), high = textAt (box, id, 0.7f);
            const auto maximum = box.getTextFromValue (box.getMaximum()), minimum = box.getTextFromValue (box.getMinimum());
            ASSERT_EQ (std::set<juce::String> ({ low, middle, upper, high, maximum, minimum }).size(), 6u);

            const auto unit = NumberBoxText::unitOf (low);
            ASSERT_EQ (NumberBoxText::unitOf (high), unit) << "a number alone must mean the same unit at both places";
            ++boxesShowing[unit];

            const struct
            {
                const char* row;
                float startAt;
                juce::String typed, shows;
            } rows[] = {
                { "a number alone", 0.2f, numberOf (high), high },
                { "a number with its unit", 0.2f, middle, middle },
                { "a number with its unit, no space", 0.2f, numberOf (upper) + unit, upper },
                { "text it cannot read", 0.7f, "loud", high },
                { "a number above the range", 0.2f, "10000000", maximum },
                { "a number below the range", 0.7f, "-10000000", minimum },
            };

            for (const auto& r : rows)
            {
                SCOPED_TRACE (juce::String (r.row) + ": \"" + r.typed + "\"");
                setParameter (id, processor.parametersById.at (id)->convertFrom0to1 (r.startAt));
                typeInto (page, box, r.typed);
                EXPECT_EQ (shownText (box), r.shows);
                EXPECT_NEAR (processor.parametersById.at (id)->getValue(), box.valueToProportionOfLength (box.getValue()), 1.0e-5)
                    << "the parameter follows the box";
            }
        }
    }

    /** How many boxes showed each unit ("" for none), over every page. */
    std::map<juce::String, int> boxesShowing;
};
} // namespace

TEST_F (TypedValues, EveryNumberBoxOfEveryPageTakesANumberInTheUnitItShows)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    int boxes = 0, typedInto = 0;

    for (const juce::String pageName : { "Amp1", "Amp2", "Filter1", "Filter2", "Osc1", "Osc2", "LFO1", "Master" })
    {
        SCOPED_TRACE (pageName.toStdString());
        for (const auto& [id, parameter] : processor.parametersById)
            if (id.endsWith (" Enabled"))
                setParameter (id, 1.0f); // no cover over a box

        auto page = makePage (pageName, processor);
        layOut (*page, 1.0f);
        testsupport::showOnDesktop (*page);
        ASSERT_TRUE (activateWindowWithoutKeys (*page)) << "the window never became the active one";

        std::set<juce::String> done;
        typeIntoShownBoxes (*page, done);

        // The oscillator's sub level and sync ratio share a place: each shows
        // in its own mode.
        if (pageName.startsWith ("Osc"))
        {
            for (const auto mode : { 1.0f, 2.0f })
            {
                setParameter (pageName + " Sub_Sync", mode);
                page->updateUIFromEngine();
                typeIntoShownBoxes (*page, done);
            }
        }

        const auto built = (int) widgetsOf<LCDDisplayNumberBox> (*page).size();
        EXPECT_EQ ((int) done.size(), built) << "a box no player could type into";
        boxes += built;
        typedInto += (int) done.size();
    }

    std::cout << "[          ] " << typedInto << " of " << boxes << " boxes; units shown:";
    for (const auto& [unit, count] : boxesShowing)
        std::cout << " \"" << unit << "\" " << count;
    std::cout << "\n";
}

// The box players found refusing every value: the Master page's Semi box,
// whose unit is "st", takes "7" as 7 semitones.
TEST_F (TypedValues, TheSemiBoxTakesSevenSemitones)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    setParameter ("Keyboard Semi", 0.0f);
    auto page = makePage ("Master", processor);
    layOut (*page, 1.0f);
    testsupport::showOnDesktop (*page);
    ASSERT_TRUE (activateWindowWithoutKeys (*page)) << "the window never became the active one";
    auto* semi = widgetAt<LCDDisplayNumberBox> (*page, { 461, 94, 84, 24 });
    ASSERT_NE (semi, nullptr);
    ASSERT_EQ (shownText (semi->numberBox), "0.00 st");

    typeInto (*page, semi->numberBox, "7");
    EXPECT_EQ (shownText (semi->numberBox), "7.00 st");
    EXPECT_EQ (value ("Keyboard Semi"), 7.0f);
    keepPicture (*page, "master-page-semi-after-typing-7.png");
}
