#include "plugincore/processor/MidiMap.h"

#include <algorithm>

#include "plugincore/processor/MappingTrees.h"

namespace KRUtilities
{
namespace
{
// The display-page selector picks which page the editor shows; binding it
// to a controller would flip pages under the player's hands.
const juce::String sectionSelectorId { "1group_Selection" };

juce::Identifier indexedName (const char* prefix, size_t index)
{
    return juce::String (prefix) + juce::String (static_cast<int> (index));
}
} // namespace

MidiMap::MidiMap (ParameterMap& map, std::function<bool (const juce::String&)> mappable)
    : parameterMap (map),
      isMidiMappable (std::move (mappable))
{
}

void MidiMap::addMidiVectorParams (const juce::String& id)
{
    if (! isMidiMappable (id) || id == sectionSelectorId)
        return;

    learnTargetId = id;

    const Vector3D fresh { unassignedChannel, unassignedController, id };
    const auto existing = std::find_if (midiAssignments.begin(), midiAssignments.end(),
                                        [&id] (const Vector3D& v) { return v.parameterId == id; });

    if (existing != midiAssignments.end())
        learnEntryIndex = static_cast<int> (existing - midiAssignments.begin());
    else if (! midiAssignments.empty() && midiAssignments.back().controller == unassignedController)
    {
        // The previous target never received a controller: the new click replaces it.
        midiAssignments.back() = fresh;
        learnEntryIndex = static_cast<int> (midiAssignments.size()) - 1;
    }
    else
    {
        midiAssignments.push_back (fresh);
        learnEntryIndex = static_cast<int> (midiAssignments.size()) - 1;
    }

    rewriteTrees();
}

void MidiMap::saveMidiData()
{
    auto table = std::make_unique<ControllerTable>();
    table->entries.reserve (midiAssignments.size());

    for (size_t i = 0; i < midiAssignments.size(); ++i)
    {
        const auto& entry = midiAssignments[i];
        midiChannelsTree.setProperty (indexedName ("channel", i), entry.channel, nullptr);
        midiCCsTree.setProperty (indexedName ("cc", i), entry.controller, nullptr);
        midiParametersTree.setProperty (indexedName ("param", i), entry.parameterId, nullptr);

        table->entries.push_back ({ entry.channel, entry.controller, parameterMap.indexOf (entry.parameterId) });
    }

    // So the audio thread can follow a capture before it is applied.
    table->learnEntry = learnTargetEntry();

    published.publish (std::move (table));
}

void MidiMap::rewriteTrees()
{
    midiChannelsTree.removeAllProperties (nullptr);
    midiCCsTree.removeAllProperties (nullptr);
    midiParametersTree.removeAllProperties (nullptr);
    saveMidiData();
}

void MidiMap::saveState (juce::AudioProcessorValueTreeState& state)
{
    MappingTrees::attach (state.state, { &midiChannelsTree, &midiCCsTree, &midiParametersTree });
}

void MidiMap::loadState (juce::AudioProcessorValueTreeState& state)
{
    midiChannelsTree = MappingTrees::takeChild (state.state, midiChannelsTree.getType());
    midiCCsTree = MappingTrees::takeChild (state.state, midiCCsTree.getType());
    midiParametersTree = MappingTrees::takeChild (state.state, midiParametersTree.getType());

    // Read every entry before touching the trees: rewriting them while reading
    // would shift later entries down past a skipped one and leave a stale copy
    // at the end, which the next load would read again.
    midiAssignments.clear();
    const auto count = midiChannelsTree.getNumProperties();

    for (int k = 0; k < count; ++k)
    {
        const auto controller = MappingTrees::valueAt (midiCCsTree, k);
        const auto parameter = MappingTrees::valueAt (midiParametersTree, k);
        Vector3D entry { static_cast<int> (MappingTrees::valueAt (midiChannelsTree, k)),
                         controller.isVoid() ? 0 : static_cast<int> (controller),
                         parameter.isVoid() ? juce::String() : parameter.toString() };

        if (entry.parameterId != sectionSelectorId)
            midiAssignments.push_back (std::move (entry));
    }

    rewriteTrees();
}

bool MidiMap::captureLearnedController (int channel, int controller, FreshCaptures* fresh) noexcept
{
    if (! learnArmed.load())
        return false;

    const auto packed = (channel << 8) | (controller & 0xff);
    lastCapture.store (packed);

    // The last capture is applied whether queued or not, so the block maps by
    // it (the message that completes learning moves the parameter even when a
    // flood of controllers filled the queue).
    if (fresh != nullptr)
    {
        fresh->channel = channel;
        fresh->controller = controller;
    }

    const auto scope = captureFifo.write (1);
    if (scope.blockSize1 + scope.blockSize2 == 0)
    {
        capturesDropped.store (true);
        return false;
    }

    const auto slot = scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2;
    captures[static_cast<size_t> (slot)] = packed;
    if (fresh != nullptr)
        fresh->controllers.set (static_cast<size_t> (controller & 0x7f));
    return true;
}

bool MidiMap::applyCapturedControllers()
{
    bool changed = false;
    const auto apply = [this, &changed] (int packed) {
        const auto before = midiAssignments;
        applyCapture (packed >> 8, packed & 0xff);
        changed = changed || midiAssignments != before;
    };

    // Only what is waiting now: the audio thread keeps capturing while this
    // runs, and a steady stream of controllers must not keep it here forever.
    for (auto waiting = captureFifo.getNumReady(); waiting > 0; --waiting)
    {
        int packed = 0;
        {
            const auto scope = captureFifo.read (1);
            if (scope.blockSize1 + scope.blockSize2 == 0)
                break;

            packed = captures[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        }

        apply (packed);
    }

    // Captures that found the queue full are lost, but the last capture is
    // kept: applied after everything queued before it, the learn target ends
    // with the controller that came last. Anything queued meanwhile is newer
    // than what was dropped, so the last capture waits until it has been
    // applied; it is stored before it is queued, so it is never older than
    // what the queue held when it was seen empty.
    if (capturesDropped.exchange (false))
    {
        if (captureFifo.getNumReady() == 0)
            apply (lastCapture.load());
        else
            capturesDropped.store (true);
    }

    if (changed)
        rewriteTrees();

    return changed;
}

int MidiMap::learnTargetEntry() const
{
    if (! isMidiMappable (learnTargetId))
        return -1;

    const auto target = std::find_if (midiAssignments.begin(), midiAssignments.end(),
                                      [this] (const Vector3D& v) { return v.parameterId == learnTargetId; });

    return target == midiAssignments.end() ? -1 : static_cast<int> (target - midiAssignments.begin());
}

void MidiMap::applyCapture (int channel, int controller)
{
    const auto target = learnTargetEntry();
    if (target < 0)
        return;

    // A controller drives one assignment at a time: whoever had it loses it,
    // on every channel, before the target takes it.
    for (auto& entry : midiAssignments)
    {
        if (entry.controller == controller)
        {
            entry.channel = unassignedChannel;
            entry.controller = unassignedController;
        }
    }

    midiAssignments[static_cast<size_t> (target)].channel = channel;
    midiAssignments[static_cast<size_t> (target)].controller = controller;
}
} // namespace KRUtilities
