// How the browser's work grows with the library: opening the page, a keystroke
// in the search box and "Show Results" listing every preset, each timed with a
// library of 1000 presets and one of 4000. Work that grows with the library
// takes about four times as long with four times the presets; work that grows
// with its square, sixteen times. The bound between them is generous, each
// figure is the best of several runs, and each run counts the processor time
// of the test's own thread, not the clock on the wall: on a busy machine the
// thread waits for a core for as long again as it works, more in one run than
// in another, and that waiting is no work of the page's.

#include "BrowserFixture.h"

#include "preset_handling/browser/PresetBrowser.h"

#include <ctime>

using namespace browsertest;

namespace
{
struct LargeLibrary : BrowserTest
{
    /** The scratch library grown to `total` presets in the store's lists, as
        a scan of that many user presets in eight banks would leave them. */
    void grow (int total)
    {
        const juce::StringArray types { "Bass", "Pad", "Lead", "Keys" };

        for (int i = store->allPresets.size(); i < total; ++i)
        {
            preset p;
            p.name = "Sound " + juce::String (i).paddedLeft ('0', 5);
            p.bank = "Bank " + juce::String (i % 8);
            p.types = types[i % types.size()];
            p.genres = i % 2 == 0 ? "Techno|" : "Ambient|";
            p.designer = "Me";
            p.filePath = ScratchLibrary::userPresets().getChildFile (p.bank + "/" + p.name + ".Velmora").getFullPathName();
            store->userPresets.add (p);
            store->userPresetNames.add (p.name);
            store->allPresets.add (p);
            store->bankMap.getReference (p.bank).add (p);
            store->bankNames.addIfNotAlreadyThere (p.bank);
        }
    }

    /** The processor time this thread has used so far, in seconds. */
    static double threadSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
    }

    /** The best of five timings of `action`, in seconds of this thread's
        processor time. */
    template <typename Action>
    static double bestOf (Action&& action)
    {
        double best = 1.0e9;

        for (int run = 0; run < 5; ++run)
        {
            const auto start = threadSeconds();
            action();
            best = std::min (best, threadSeconds() - start);
        }

        return best;
    }

    struct Timings
    {
        double open, keystroke, showAll;
    };

    /** The three actions on a page over a library of `total` presets. */
    Timings timeWith (int total)
    {
        grow (total);
        PresetBrowser page ("PRESETS BROWSER", *store);
        page.setBounds (0, 0, 1200, 600);
        page.setVisible (false);
        // What the page posted while it was made is not timed below.
        EXPECT_TRUE (testsupport::deliverPending()) << "the page's own messages were not delivered";

        const auto paint = [&page] {
            juce::Image shown (juce::Image::RGB, page.getWidth(), page.getHeight(), false);
            juce::Graphics g (shown);
            page.paintEntireComponent (g, true);
        };

        Timings t {};
        t.open = bestOf ([&] {
            page.setVisible (false);
            page.setVisible (true);
            page.updateUIAfterLoad();
            paint();
        });

        int n = 0;
        t.keystroke = bestOf ([&] {
            page.searchBox.setText (++n % 2 == 0 ? "pa" : "pad", false);
            page.textEditorTextChanged (page.searchBox);
            paint();
        });
        page.textEditorReturnKeyPressed (page.searchBox);

        t.showAll = bestOf ([&] {
            page.buttonClicked (page.clearButton.get());
            page.buttonClicked (page.showResultsButton.get());
            paint();
        });
        EXPECT_EQ (page.presetTable->getNumRows(), total);

        return t;
    }
};
}

TEST_F (LargeLibrary, OpeningSearchingAndListingEveryPresetGrowNoFasterThanTheLibrary)
{
    const auto small = timeWith (1000);
    const auto large = timeWith (4000);

    // Four times the presets: about 4 for linear work, 16 for quadratic.
    constexpr double bound = 8.0;
    EXPECT_LT (large.open, bound * small.open) << small.open << " s, then " << large.open << " s";
    EXPECT_LT (large.keystroke, bound * small.keystroke) << small.keystroke << " s, then " << large.keystroke << " s";
    EXPECT_LT (large.showAll, bound * small.showAll) << small.showAll << " s, then " << large.showAll << " s";
}
