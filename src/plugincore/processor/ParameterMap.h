#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "plugincore/processor/ParameterData.h"

namespace KRUtilities
{
/** The processor's parameter list, twice: a working list whose MIDI and macro
    ranges the user edits and that travels in the plug-in state and in presets,
    and a reference list with the ranges the parameters were built with.

    The working list is also the processor's parameter list (the tree listener,
    the engine push and the copy back from the engine iterate it). Both lists
    keep the same length and order for the life of the processor; records are
    matched between them by identifier.

    The ranges are saved into four trees, "ParamMidiMinsTree",
    "ParamMidiMaxesTree", "ParamMacroMinsTree" and "ParamMacroMaxesTree", with
    one property per record named by the record's index ("0", "1", ...; stored
    files rely on these names) holding a double. They are read back by position.

    Threads: everything here runs on the message thread, except
    `getMidiRangeForAudio`, which the audio thread may call at any time, and
    `parameterLimits`, which never changes after construction. The
    editor may write `parameterRanges` directly; after changing a MIDI range that
    way it calls `publishMidiRanges` (or uses `setMidiRange`) so the audio
    thread's copy follows.
*/
class ParameterMap
{
public:
    explicit ParameterMap (const std::vector<ParameterData>& parameters);
    virtual ~ParameterMap();

    /** Writes the working ranges into the four trees and makes them the last
        children of `state`'s tree (replacing the first child of each type). */
    void saveState (juce::AudioProcessorValueTreeState& state);

    /** Takes the four trees from `state`'s tree and reads the working ranges
        from them by position. A state without the trees, or with an empty
        "ParamMidiMinsTree", changes no range. */
    void loadState (juce::AudioProcessorValueTreeState& state);

    /** Index of the first record with identifier `id` (exact), or -1. The same
        index addresses both lists. */
    int indexOf (const juce::String& id) const;

    /** The working record of `id`, or nullptr. */
    ParameterData* findRange (const juce::String& id);
    const ParameterData* findRange (const juce::String& id) const;

    /** The reference record of `id`, or nullptr. */
    const ParameterData* findLimit (const juce::String& id) const;

    /** Sets the MIDI range of record `index` and publishes it to the audio thread. */
    void setMidiRange (int index, float minimum, float maximum);

    /** Copies every working MIDI range to the audio thread's view. */
    void publishMidiRanges();

    struct Range
    {
        float minimum = 0.0f, maximum = 0.0f;
    };

    /** Audio thread: the MIDI range of record `index` as last published; both
        ends come from the same publish. `index` must be a valid record index. */
    Range getMidiRangeForAudio (int index) const noexcept;

    std::vector<ParameterData> parameterRanges;
    const std::vector<ParameterData> parameterLimits;

    juce::ValueTree midiMinsTree { "ParamMidiMinsTree" };
    juce::ValueTree midiMaxesTree { "ParamMidiMaxesTree" };
    juce::ValueTree macroMinsTree { "ParamMacroMinsTree" };
    juce::ValueTree macroMaxesTree { "ParamMacroMaxesTree" };

private:
    std::unique_ptr<std::atomic<std::uint64_t>[]> audioMidiRanges;

    JUCE_DECLARE_NON_COPYABLE (ParameterMap)
};
} // namespace KRUtilities
