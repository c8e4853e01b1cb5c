/*
 * Tests MidiMap directly over a real parameter state. A click adds a pending entry or reuses an
 * existing one, and a controller is captured on the audio side and applied on the message side.
 * The entries are mirrored into three parallel trees of channels, controllers and parameter ids,
 * which saveState and loadState carry. The tests cover the audio-side lookup, the capture queue
 * under a second thread, and the predicate handed to MidiMap that decides which ids may be mapped.
 */
#include <atomic>
#include <future>
#include <thread>
#include <variant>

#include <gtest/gtest.h>

#include "plugincore/processor/MidiMap.h"
#include "plugincore/processor/MappingFixture.h"
#include "support/WaitUntil.h"

using KRUtilities::MidiMap;
using KRUtilities::Vector3D;

namespace
{
struct MidiMapFixture : ParameterStateFixture, ::testing::Test
{
    KRUtilities::ParameterMap parameterMap { parameters };
    // The predicate refuses only the id Unmappable.
    MidiMap midiMap { parameterMap, [] (const juce::String& id) { return id != "Unmappable"; } };

    /** A controller message arriving while learning: captured on the audio
        side, applied on the message side. */
    void moveController (int channel, int controller)
    {
        // Capturing alone changes no entry; applyCapturedControllers is what writes it.
        midiMap.captureLearnedController (channel, controller);
        midiMap.applyCapturedControllers();
    }

    // Collects the parameter indices the lookup reports for a channel and controller, in the order
    // they are reported.
    std::vector<int> mappedIndices (int channel, int controller) const
    {
        std::vector<int> found;
        midiMap.forEachMappedParameter (channel, controller, [&] (int i) { found.push_back (i); });
        return found;
    }

    /** Each tree's properties as "name=value" in order. */
    static juce::StringArray describe (const juce::ValueTree& tree)
    {
        juce::StringArray out;
        for (int i = 0; i < tree.getNumProperties(); ++i)
            out.add (tree.getPropertyName (i).toString() + "=" + tree.getProperty (tree.getPropertyName (i)).toString());
        return out;
    }

    static juce::ValueTree makeTree (const char* type, std::initializer_list<std::pair<const char*, juce::var>> props)
    {
        juce::ValueTree tree { type };
        for (const auto& [name, value] : props)
            tree.setProperty (name, value, nullptr);
        return tree;
    }

    int childrenOfType (const juce::ValueTree& tree, const char* type)
    {
        int n = 0;
        for (const auto& child : tree)
            n += child.hasType (type) ? 1 : 0;
        return n;
    }
};

// clang-format off
struct Click { juce::String id; };
// A gesture is either a click on a control id or a controller message on a channel.
struct Controller { int channel, controller; };
using Gesture = std::variant<Click, Controller>;
// clang-format on

struct LearnCase
{
    const char* name;
    std::vector<Gesture> gestures;
    std::vector<Vector3D> expected;
    // The learnEntryIndex expected after the gestures; -1 where the click was refused and no entry
    // was added.
    int expectedEntryIndex;
};
} // namespace

TEST_F (MidiMapFixture, LearnGesturesBuildTheTableOneClickAndControllerAtATime)
{
    const LearnCase cases[] = {
        { "one click on an empty table", { Click { "Amp1 Attack" } }, { { -1, -1, "Amp1 Attack" } }, 0 },
        {
            "a second click before any controller replaces the first",
            { Click { "Amp1 Attack" }, Click { "Filter1 Env Attack" } },
            { { -1, -1, "Filter1 Env Attack" } },
            0,
        },
        {
            "a controller between clicks keeps both",
            { Click { "Amp1 Attack" }, Controller { 1, 7 }, Click { "Filter1 Env Attack" } },
            { { 1, 7, "Amp1 Attack" }, { -1, -1, "Filter1 Env Attack" } },
            1,
        },
        {
            "clicking an assigned control again reuses its entry",
            { Click { "Amp1 Attack" }, Controller { 1, 7 }, Click { "Filter1 Env Attack" }, Click { "Amp1 Attack" } },
            { { 1, 7, "Amp1 Attack" }, { -1, -1, "Filter1 Env Attack" } },
            0,
        },
        {
            "a later controller re-assigns the same target",
            { Click { "Amp1 Attack" }, Controller { 1, 7 }, Controller { 3, 9 } },
            { { 3, 9, "Amp1 Attack" } },
            0,
        },
        {
            "a learned controller is taken from its previous owner on any channel",
            { Click { "Amp1 Attack" }, Controller { 1, 74 }, Click { "Filter1 Frequency" }, Controller { 2, 74 } },
            { { -1, -1, "Amp1 Attack" }, { 2, 74, "Filter1 Frequency" } },
            1,
        },
        { "the section selector is refused", { Click { "1group_Selection" } }, {}, -1 },
        {
            "only the exact section selector is refused",
            { Click { "1group_Selection_Master" } },
            { { -1, -1, "1group_Selection_Master" } },
            0,
        },
        { "an identifier the processor will not map is refused", { Click { "Unmappable" } }, {}, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh map for each case, so no entries carry over between cases.
        MidiMap map { parameterMap, [] (const juce::String& id) { return id != "Unmappable"; } };
        map.learnArmed = true;

        for (const auto& g : c.gestures)
        {
            if (const auto* click = std::get_if<Click> (&g))
                map.addMidiVectorParams (click->id);
            else
            {
                const auto& cc = std::get<Controller> (g);
                map.captureLearnedController (cc.channel, cc.controller);
                map.applyCapturedControllers();
            }
        }

        EXPECT_EQ (map.midiAssignments, c.expected);
        EXPECT_EQ (map.learnEntryIndex, c.expectedEntryIndex);
        // The trees are rewritten after each gesture, with one channel property per entry.
        EXPECT_EQ (map.midiChannelsTree.getNumProperties(), static_cast<int> (c.expected.size()));
    }
}

TEST_F (MidiMapFixture, ControllersAreNotCapturedWhileLearningIsOff)
{
    midiMap.addMidiVectorParams ("Amp1 Attack");

    // With learning off, capture returns false and there is nothing to apply, but the click still
    // adds its pending entry.
    EXPECT_FALSE (midiMap.captureLearnedController (1, 7));
    EXPECT_FALSE (midiMap.applyCapturedControllers());
    EXPECT_EQ (midiMap.midiAssignments, (std::vector<Vector3D> { { -1, -1, "Amp1 Attack" } }));
}

// A message thread held up (a busy machine, a preset loading) while a
// controller streams fills the queue; the knob turned last must still win.
TEST_F (MidiMapFixture, AFullQueueNeverLosesWhichControllerCameLast)
{
    midiMap.learnArmed = true;
    midiMap.addMidiVectorParams ("Amp1 Attack");

    // 300 captures fill the queue, so the next capture is refused. Applying still assigns 3,33,
    // the controller that came last.
    for (int n = 0; n < 300; ++n)
        midiMap.captureLearnedController (1, 20);
    EXPECT_FALSE (midiMap.captureLearnedController (3, 33)) << "the queue should be full";

    EXPECT_TRUE (midiMap.applyCapturedControllers());
    EXPECT_EQ (midiMap.midiAssignments, (std::vector<Vector3D> { { 3, 33, "Amp1 Attack" } }));

    // Once applied, it is not applied again.
    midiMap.midiAssignments[0].controller = 21;
    EXPECT_FALSE (midiMap.applyCapturedControllers());
    EXPECT_EQ (midiMap.midiAssignments[0].controller, 21);
}

TEST_F (MidiMapFixture, TreesNameOneIndexedPropertyPerEntry)
{
    midiMap.learnArmed = true;
    midiMap.addMidiVectorParams ("Amp1 Attack");
    moveController (1, 7);
    midiMap.addMidiVectorParams ("Filter1 Env Attack");

    EXPECT_EQ (midiMap.midiChannelsTree.getType().toString(), "MidiChannels");
    EXPECT_EQ (midiMap.midiCCsTree.getType().toString(), "MidiCCs");
    EXPECT_EQ (midiMap.midiParametersTree.getType().toString(), "MidiParameters");
    // Properties are numbered from 0. The pending entry has no controller yet, so it is written as
    // -1.
    EXPECT_EQ (describe (midiMap.midiChannelsTree), juce::StringArray ({ "channel0=1", "channel1=-1" }));
    EXPECT_EQ (describe (midiMap.midiCCsTree), juce::StringArray ({ "cc0=7", "cc1=-1" }));
    EXPECT_EQ (describe (midiMap.midiParametersTree),
               juce::StringArray ({ "param0=Amp1 Attack", "param1=Filter1 Env Attack" }));
}

TEST_F (MidiMapFixture, SavingTwiceLeavesOneChildOfEachTree)
{
    midiMap.addMidiVectorParams ("Amp1 Attack");
    midiMap.saveState (*state);
    midiMap.saveState (*state);

    for (auto* type : { "MidiChannels", "MidiCCs", "MidiParameters" })
        EXPECT_EQ (childrenOfType (state->state, type), 1) << type;

    // The trees are shared: a later learn shows in the parameter state at once.
    midiMap.addMidiVectorParams ("Filter1 Env Attack");
    EXPECT_EQ (state->state.getChildWithName ("MidiParameters").getProperty ("param0").toString(), "Filter1 Env Attack");
}

TEST_F (MidiMapFixture, SavedTableComesBackThroughXmlInTheSameOrder)
{
    midiMap.learnArmed = true;
    midiMap.addMidiVectorParams ("Amp1 Attack");
    moveController (1, 7);
    midiMap.addMidiVectorParams ("Filter1 Frequency");
    moveController (16, 127);
    midiMap.addMidiVectorParams ("Filter1 Env Attack");
    midiMap.saveState (*state);

    auto loaded = makeLoadedState (throughXml (state->state));
    // This predicate accepts every id; only loading is under test here.
    MidiMap restored { parameterMap, [] (const juce::String&) { return true; } };
    restored.loadState (*loaded);

    EXPECT_EQ (restored.midiAssignments, midiMap.midiAssignments);
}

TEST_F (MidiMapFixture, LoadingDropsTheSectionSelectorWithoutLeavingAStaleTail)
{
    juce::ValueTree saved { "enginewrapperstate" };
    // The selector sits in the middle, so the entries after it must move down: channels 1 and 3,
    // controllers 7 and 9.
    saved.appendChild (makeTree ("MidiChannels", { { "channel0", 1 }, { "channel1", 2 }, { "channel2", 3 } }), nullptr);
    saved.appendChild (makeTree ("MidiCCs", { { "cc0", 7 }, { "cc1", 8 }, { "cc2", 9 } }), nullptr);
    const auto midiParameters = makeTree ("MidiParameters", { { "param0", "Amp1 Attack" },
                                                              { "param1", "1group_Selection" },
                                                              { "param2", "Filter1 Frequency" } });
    saved.appendChild (midiParameters, nullptr);
    auto loaded = makeLoadedState (saved);
    const std::vector<Vector3D> expected { { 1, 7, "Amp1 Attack" }, { 3, 9, "Filter1 Frequency" } };

    // Loading three times checks that no third property is left behind from an earlier pass.
    for (int pass = 0; pass < 3; ++pass)
    {
        SCOPED_TRACE (pass);
        midiMap.loadState (*loaded);
        EXPECT_EQ (midiMap.midiAssignments, expected);
        EXPECT_EQ (describe (midiMap.midiCCsTree), juce::StringArray ({ "cc0=7", "cc1=9" }));
        EXPECT_EQ (describe (midiMap.midiChannelsTree), juce::StringArray ({ "channel0=1", "channel1=3" }));
    }
}

TEST_F (MidiMapFixture, LoadingReadsByPositionAndFillsGapsOfShortTrees)
{
    juce::ValueTree saved { "enginewrapperstate" };
    // Names are ignored and values are read by position. Three entries come back, one per channel
    // property. The short controller tree fills with 0 and the short parameter tree with an empty
    // id.
    saved.appendChild (makeTree ("MidiChannels", { { "a", 1 }, { "b", 2 }, { "c", 3 } }), nullptr);
    saved.appendChild (makeTree ("MidiCCs", { { "x", 7 } }), nullptr);
    saved.appendChild (makeTree ("MidiParameters", { { "p", "Amp1 Attack" }, { "q", "Filter1 Frequency" } }), nullptr);

    midiMap.learnArmed = true;
    midiMap.addMidiVectorParams ("Filter1 Env Attack");
    midiMap.loadState (*makeLoadedState (saved));

    EXPECT_EQ (midiMap.midiAssignments,
               (std::vector<Vector3D> { { 1, 7, "Amp1 Attack" }, { 2, 0, "Filter1 Frequency" }, { 3, 0, "" } }));
    // Loading keeps learning armed and keeps the click's target id.
    EXPECT_TRUE (midiMap.learnArmed);
    EXPECT_EQ (midiMap.learnTargetId, "Filter1 Env Attack");
    EXPECT_EQ (describe (midiMap.midiParametersTree),
               juce::StringArray ({ "param0=Amp1 Attack", "param1=Filter1 Frequency", "param2=" }));
}

TEST_F (MidiMapFixture, AStateWithoutMidiTreesGivesAnEmptyTableThatStillSavesNewAssignments)
{
    midiMap.addMidiVectorParams ("Amp1 Attack");
    // A state without MIDI trees empties the table. A later click still reaches the parameter
    // state when saved.
    midiMap.loadState (*makeLoadedState (juce::ValueTree { "enginewrapperstate" }));
    EXPECT_TRUE (midiMap.midiAssignments.empty());

    midiMap.addMidiVectorParams ("Filter1 Frequency");
    midiMap.saveState (*state);
    EXPECT_EQ (state->state.getChildWithName ("MidiParameters").getProperty ("param0").toString(), "Filter1 Frequency");
}

TEST_F (MidiMapFixture, AudioLookupFollowsTheTableAndSkipsUnknownParameters)
{
    midiMap.learnArmed = true;
    midiMap.addMidiVectorParams ("Filter1 Frequency");
    moveController (2, 74);
    // An entry for an id the parameter map does not know is skipped by the lookup, so controller
    // 75 reports nothing.
    midiMap.addMidiVectorParams ("No Such Parameter");
    moveController (2, 75);

    EXPECT_EQ (mappedIndices (2, 74), std::vector<int> { parameterMap.indexOf ("Filter1 Frequency") });
    EXPECT_TRUE (mappedIndices (2, 75).empty());
    EXPECT_TRUE (mappedIndices (1, 74).empty());

    // The editor's row delete: edit the table, clear and rewrite the trees.
    midiMap.midiAssignments.erase (midiMap.midiAssignments.begin());
    // The lookup follows the trees only after rewriteTrees, so this call is needed after editing
    // the vector.
    midiMap.rewriteTrees();
    EXPECT_TRUE (mappedIndices (2, 74).empty());
}

TEST_F (MidiMapFixture, ApplyingCapturesReturnsWhileTheAudioThreadKeepsCapturing)
{
    // A controller streaming in during learn: every apply takes what is
    // waiting and returns, however fast new captures arrive. A long table
    // makes each capture slow to apply, so the stream outruns the apply.
    for (int k = 0; k < 1000; ++k)
        midiMap.midiAssignments.push_back ({ 3, k % 70, "Filler " + juce::String (k) });
    midiMap.learnArmed = true;
    midiMap.addMidiVectorParams ("Filter1 Frequency");
    std::atomic<bool> done { false };
    std::atomic<int> captured { 0 };

    std::thread audio ([&] {
        // Alternates channels 1 and 2 on controller 74 as fast as it can.
        for (int n = 0; ! done.load(); ++n)
            if (midiMap.captureLearnedController (1 + n % 2, 74))
                ++captured;
    });

    // The thread must be stopped and joined before FAIL returns, because destroying a joinable
    // std::thread ends the program.
    if (! testsupport::waitUntil ([&] { return captured.load() >= 100; }))
    {
        done = true;
        audio.join();
        FAIL() << "the audio thread captured fewer than 100 controllers";
    }

    // Ten applies must all return within 20 seconds while captures keep arriving.
    auto applying = std::async (std::launch::async, [&] {
        for (int round = 0; round < 10; ++round)
            midiMap.applyCapturedControllers();
    });
    const auto status = applying.wait_for (std::chrono::seconds (20));

    // Ending the stream lets a looping apply finish, so the test can end too.
    done = true;
    audio.join();
    // get rethrows anything the async body threw.
    applying.get();

    EXPECT_EQ (status, std::future_status::ready);
    ASSERT_EQ (midiMap.midiAssignments.size(), 1001u);
    EXPECT_EQ (midiMap.midiAssignments.back().controller, 74);
}

TEST_F (MidiMapFixture, AudioLookupAndCaptureRunWhileTheMessageThreadEditsTheTable)
{
    midiMap.learnArmed = true;
    std::atomic<bool> done { false };
    std::atomic<int> badIndices { 0 };
    // Every reported index must fall within the list's record count, whatever edits are in flight.
    const int recordCount = static_cast<int> (parameters.size());

    std::thread audio ([&] {
        for (int n = 0; ! done.load(); ++n)
        {
            midiMap.forEachMappedParameter (1, n % 4, [&] (int i) {
                // Reads the MIDI range for each reported index while the loop below keeps writing
                // ranges.
                if (i < 0 || i >= recordCount) ++badIndices;
                (void) parameterMap.getMidiRangeForAudio (i);
            });
            midiMap.captureLearnedController (1, n % 4);
        }
    });

    const char* ids[] = { "Amp1 Attack", "Filter1 Env Attack", "Filter1 Frequency", "Mod-Wheel" };
    for (int round = 0; round < 2000; ++round)
    {
        midiMap.addMidiVectorParams (ids[round % 4]);
        midiMap.applyCapturedControllers();
        // Cycles through every record with a growing maximum, so the audio thread sees the ranges
        // change.
        parameterMap.setMidiRange (round % recordCount, 0.0f, static_cast<float> (round));
    }

    done = true;
    audio.join();
    EXPECT_EQ (badIndices.load(), 0);
}
