#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <functional>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "plugincore/processor/ParameterMap.h"
#include "plugincore/processor/RealtimeSnapshot.h"

namespace KRUtilities
{
/** One MIDI-learn assignment: a channel and controller bound to a parameter. */
struct Vector3D
{
    int channel = -1;         ///< 1..16; -1 while unassigned
    int controller = -1;      ///< 0..127; -1 while unassigned
    juce::String parameterId; ///< a `ParameterData::id`

    bool operator== (const Vector3D&) const = default;
};

/** The MIDI-learn table: an ordered list of assignments plus the state of the
    learn gesture, mirrored into the trees "MidiChannels" ("channel" + i),
    "MidiCCs" ("cc" + i) and "MidiParameters" ("param" + i) that travel in the
    plug-in state and in presets. The position of an entry is its index
    everywhere (trees, panel rows).

    Threads. The table, the trees and the learn target belong to the message
    thread; the editor may edit `midiAssignments` directly and then calls
    `saveMidiData` (after clearing the trees), as every writer does. The audio
    thread touches only three things, none of which locks or allocates:
      - `forEachMappedParameter`, the controller mapping's lookup, reads an
        immutable copy of the table that `saveMidiData` publishes (it names
        the learn target's entry, so a block can map by its own captures);
      - `learnArmed` is an atomic flag;
      - `captureLearnedController` queues a captured channel and controller in a
        fixed FIFO; the message thread applies the queue with
        `applyCapturedControllers` (the processor polls it, e.g. from a timer),
        which assigns the learn target and rewrites the trees.
    The controller mapping then takes the user's range of each visited record
    from `ParameterMap::getMidiRangeForAudio` and its full range from
    `ParameterMap::parameterLimits` (never changed, so free to read), and hands
    the resulting value to the message thread rather than writing the tree.
*/
class MidiMap
{
public:
    /** `isMidiMappable` is the processor's rule for which identifiers may be
        learned; it is called on the message thread only. */
    MidiMap (ParameterMap& parameterMap, std::function<bool (const juce::String&)> isMidiMappable);

    /** Message thread: makes `id` the learn target, creating or reusing its
        entry (a previous target that never received a controller is replaced,
        so a series of clicks leaves at most one unassigned entry). The section
        selector "1group_Selection" and unmappable identifiers are ignored. */
    void addMidiVectorParams (const juce::String& id);

    /** Message thread: writes the entries into the three trees (sets
        properties, removes none) and publishes the table to the audio thread.
        Callers that removed or reordered entries clear the trees first; see
        `rewriteTrees`. */
    void saveMidiData();

    /** Message thread: clears the three trees and writes them from the table. */
    void rewriteTrees();

    /** Message thread: makes the three trees the last children of `state`'s tree
        (replacing the first child of each type); later writes through the map
        change that tree directly. */
    void saveState (juce::AudioProcessorValueTreeState& state);

    /** Message thread: rebuilds the table from the trees in `state`, reading by
        position, then rewrites the trees once from the table. Learn state is
        kept. Missing trees give an empty table. */
    void loadState (juce::AudioProcessorValueTreeState& state);

    /** The learn captures queued during one audio block, kept by the audio
        thread so that the same block's controller mapping follows them: the
        message that completes learning moves its parameter at once, before the
        message thread has applied the capture to the table. */
    struct FreshCaptures
    {
        std::bitset<128> controllers;      ///< every controller queued
        int channel = -1, controller = -1; ///< the last capture, queued or not (it is applied either way)

        bool any() const noexcept { return controller >= 0; }
    };

    /** Audio thread: queues a controller message for MIDI learn when learning is
        armed. Returns whether it was queued (false when not armed or the queue
        is full). `channel` is 1..16, `controller` 0..127. The last capture is
        kept apart as well, so that a full queue never loses which controller
        came last. When `fresh` is given, a queued capture is noted in it, and
        every capture while armed becomes its last one. */
    bool captureLearnedController (int channel, int controller, FreshCaptures* fresh = nullptr) noexcept;

    /** Message thread: applies the queued captures in order. Each one takes the
        controller away from every entry using it (on any channel) and gives the
        channel and controller to the learn target's entry. When captures found
        the queue full, the last capture is applied once the queue is empty, so
        the learn target still ends with the controller that came last. Returns
        whether the table changed. */
    bool applyCapturedControllers();

    /** Audio thread: calls `visit (parameterIndex)` for every entry, in table
        order, assigned to `channel` and `controller` whose parameter has a record
        in the parameter map (the index addresses both of its lists). The
        assignments are those of the published table as `fresh` changes them:
        the learn target takes the last fresh capture, and every other entry
        loses a controller captured afresh - as the message thread will apply
        them. */
    template <typename Visitor>
    void forEachMappedParameter (int channel, int controller, const FreshCaptures& fresh, Visitor&& visit) const noexcept
    {
        const typename RealtimeSnapshot<ControllerTable>::ReadScope table { published };
        const auto learnEntry = fresh.any() ? table->learnEntry : -1;
        // Taken away by every queued capture, and by the last one, which is
        // applied even when the queue was full.
        const auto capturedAfresh = controller >= 0 && controller < 128 && (fresh.controllers[(size_t) controller] || controller == fresh.controller);

        for (size_t i = 0; i < table->entries.size(); ++i)
        {
            const auto& entry = table->entries[i];
            const auto assigned = learnEntry < 0                     ? entry.channel == channel && entry.controller == controller
                                : static_cast<int> (i) == learnEntry ? fresh.channel == channel && fresh.controller == controller
                                                                     : entry.channel == channel && entry.controller == controller && ! capturedAfresh;

            if (assigned && entry.parameterIndex >= 0)
                visit (entry.parameterIndex);
        }
    }

    template <typename Visitor>
    void forEachMappedParameter (int channel, int controller, Visitor&& visit) const noexcept
    {
        forEachMappedParameter (channel, controller, FreshCaptures {}, std::forward<Visitor> (visit));
    }

    std::vector<Vector3D> midiAssignments;
    juce::ValueTree midiChannelsTree { "MidiChannels" };
    juce::ValueTree midiCCsTree { "MidiCCs" };
    juce::ValueTree midiParametersTree { "MidiParameters" };
    std::atomic<bool> learnArmed { false };
    ParameterMap& parameterMap;
    const int unassignedChannel = -1;
    const int unassignedController = -1;
    juce::String learnTargetId;
    int learnEntryIndex = -1;

private:
    /** What the audio thread needs of the table. */
    struct ControllerTable
    {
        struct Entry
        {
            int channel, controller, parameterIndex;
        };

        std::vector<Entry> entries;
        int learnEntry = -1; ///< the entry a capture assigns, or -1 when a capture assigns nothing
    };

    void applyCapture (int channel, int controller);
    /** The position of the entry a capture assigns (the learn target's, when
        it may be mapped), or -1. */
    int learnTargetEntry() const;

    std::function<bool (const juce::String&)> isMidiMappable;
    RealtimeSnapshot<ControllerTable> published;

    // Captured (channel << 8 | controller) values, audio thread to message thread.
    juce::AbstractFifo captureFifo { 256 };
    std::array<int, 256> captures {};
    std::atomic<int> lastCapture { 0 };          // stored before it is queued
    std::atomic<bool> capturesDropped { false }; // a capture found the queue full

    JUCE_DECLARE_NON_COPYABLE (MidiMap)
};
} // namespace KRUtilities
