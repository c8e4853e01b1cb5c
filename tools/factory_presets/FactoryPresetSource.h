#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** The factory library as the project keeps it: readable text files, one per
    preset type, in the ".presets" files of resources/factory_presets.

    Each preset is a section "[HN - Name]" followed by lines "key = value":

    | key                          | value                                                        |
    |------------------------------|--------------------------------------------------------------|
    | type                         | one of the twelve built-in types                             |
    | description                  | one line                                                     |
    | genres, characteristics, styles | built-in options, separated by ","                        |
    | check                        | what the sound check plays (see `CheckPattern`); by default the type's own |
    | tail                         | seconds after the last key-up within which the sound must be silent (default 3) |
    | macro N (N = 1..4)           | label "|" assignment "|" assignment ...; an assignment is an engine parameter identifier followed by "from..to" |
    | any engine parameter identifier | its value in the parameter's own units, or a name (below) |

    Only values that differ from the engine's defaults are written. A macro's
    range runs from the value at macro position 0 to the value at 64; the
    macros rest at 32, so the preset's own value of a macro-driven parameter is
    the middle of its range (in the parameter's control scale) and is not
    written separately. Value names: "on"/"off" for switches; oscillator
    waveforms sine, saw, pulse, noise; LFO waveforms sine, triangle, pulse,
    sample-hold, random; filter modes LP12, LP24, BP6, BP12, Notch2, Notch4,
    HP12, HP24, Formant6, Formant12; "Osc1/Osc2 Sub_Sync" sub, sync; envelope
    loops off, ad, adr, ar; LFO sync rates 4d, 4, 4t ... 1/32t; "Voice
    Priority" high, low, last. Lines starting with "#" are comments.

    Message thread or any thread; no shared state.
*/
namespace factorypresets
{
/** What the sound check plays, chosen to suit a preset's type. */
enum class CheckPattern
{
    chord,   ///< a four-note chord held for 2.5 s
    phrase,  ///< a legato single-note melody in the middle register
    bass,    ///< a single-note line in the bass register
    hits,    ///< short drum hits on several keys
    pulses,  ///< a fast repeated sequence of short notes
    note     ///< one note held for 2.5 s
};

/** One parameter a macro drives: from its value at macro 0 to its value at 64,
    both in the parameter's own units. */
struct MacroAssignment
{
    int engineIndex = -1;
    juce::String identifier;
    float from = 0.0f;
    float to = 0.0f;
};

struct Macro
{
    juce::String label;
    std::vector<MacroAssignment> assignments;
};

struct SourcePreset
{
    juce::String name;
    juce::String type;
    juce::String description;
    juce::StringArray genres, characteristics, styles;

    /** Engine index and value in parameter units, macro-driven parameters
        included (at the middle of their macro range). */
    std::vector<std::pair<int, float>> values;
    std::array<Macro, 4> macros;

    CheckPattern check = CheckPattern::chord;
    double tailSeconds = 3.0;

    juce::String origin; ///< file and line, for messages
};

struct Library
{
    std::vector<SourcePreset> presets;
    juce::StringArray errors; ///< empty when every file was valid
};

/** Reads every "*.presets" file of `folder` (in file-name order) and checks it
    against the engine's parameter table and the built-in vocabularies. */
Library readLibrary (const juce::File& folder);

/** Reads one file's text; `fileName` only labels the messages. Presets are
    appended to `library`, problems to its errors. */
void readText (const juce::String& text, const juce::String& fileName, Library& library);

/** The check a type plays when its preset does not say. */
CheckPattern defaultCheckFor (const juce::String& type);

/** The options of "Info" as stored in a preset file: each followed by "|". */
juce::String joinOptions (const juce::StringArray& options);

/** Engine value <-> control value. Host parameters and macros move on a
    linear scale over the engine range, while the engine reads that scale
    through its curve (square or cube); these convert between the two. */
float controlValueOf (int engineIndex, float engineValue);
float engineValueOf (int engineIndex, float controlValue);

/** The value a macro's working range is stored as for this parameter: its
    control value, or, where the macro map would read the pair as proportions
    (from at least 0, to at most 1) and the parameter's range is not 0..1, the
    proportions of the range. */
std::pair<float, float> storedMacroRange (const MacroAssignment& assignment);
} // namespace factorypresets
