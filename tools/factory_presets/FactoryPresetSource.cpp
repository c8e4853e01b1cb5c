/*
 * Reads the factory preset sources into a Library. Each *.presets file is a sequence of [name]
 * sections of key = value lines, and a Reader turns each section into a Draft. It checks every
 * line against the engine's parameter table and the preset vocabularies. Errors are collected with
 * file and line rather than stopping the read, so one pass reports every problem. When a section
 * ends, each macro-driven parameter gets the engine value at the middle of its macro range,
 * measured on the control scale. The free functions convert between engine and control values
 * through each row's curve and derive the range the macro map stores.
 */
#include "FactoryPresetSource.h"

#include "FactoryPresetValueNames.h"

#include "analog_engine/AnalogParameterTable.h"
#include "preset_handling/store/PresetNameRules.h"
#include "preset_handling/store/PresetVocabularies.h"

#include <cmath>
#include <algorithm>
#include <map>
#include <set>

namespace factorypresets
{
namespace
{
using Row = AnalogParameterTable::Row;

const Row& rowOf (int index) { return AnalogParameterTable::getRow (index); }

int indexOfIdentifier (const juce::String& identifier)
{
    // A linear search over every engine parameter; the first row whose identifier matches wins,
    // and -1 means no parameter has that identifier.
    for (int i = 0; i < AnalogParam::count; ++i)
        if (*rowOf (i).identifier == identifier)
            return i;
    return -1;
}

juce::StringArray vocabulary (const juce::String& text)
{
    // Entries are separated by "|". Empty ones, such as the one after a trailing "|", are dropped.
    auto entries = juce::StringArray::fromTokens (text, "|", {});
    entries.removeEmptyStrings();
    return entries;
}

juce::StringArray builtInTypes()
{
    juce::StringArray types;
    // Only the group names are kept, so a preset's type must be a top-level type, not a subtype.
    for (const auto& [type, subtypes] : presetvocabulary::parseTypeGroups (kstrPresetTypes))
        types.add (type);
    return types;
}

bool parseNumber (const juce::String& text, float& value)
{
    const auto trimmed = text.trim();
    // The character check keeps words out, which getFloatValue would otherwise read as 0; it does
    // not check the order of the characters. isfinite then rejects overflow: "1e99" becomes
    // infinity in a float.
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("+-.0123456789eE"))
        return false;
    value = trimmed.getFloatValue();
    return std::isfinite (value);
}

/** One preset while its section is being read. */
struct Draft
{
    SourcePreset preset;
    // Maps engine index to value. Because the map is ordered, the finished preset lists its values
    // by index, and a repeated setting can be found.
    std::map<int, float> values;
    // Tells an explicit check apart from the type's default, which finish fills in only when none
    // was given.
    bool checkGiven = false;
};

// Reads one file's text line by line. draft holds the section being read; it is null before the
// first header and after each finish().
class Reader
{
public:
    Reader (const juce::String& file, Library& target) : fileName (file), library (target) {}

    void read (const juce::String& text)
    {
        juce::StringArray lines;
        lines.addLines (text);

        for (int i = 0; i < lines.size(); ++i)
        {
            // One-based, as the error messages show it.
            lineNumber = i + 1;
            const auto line = lines[i].trim();

            if (line.isEmpty() || line.startsWithChar ('#'))
                continue;

            // A header closes the previous section before opening the next, so each preset is
            // checked as soon as it ends.
            if (line.startsWithChar ('[') && line.endsWithChar (']'))
            {
                finish();
                start (line.substring (1, line.length() - 1).trim());
            }
            else if (! line.containsChar ('='))
                error ("expected \"key = value\"");
            else if (draft == nullptr)
                error ("a setting outside a preset section");
            else
                setting (line.upToFirstOccurrenceOf ("=", false, false).trim(),
                         line.fromFirstOccurrenceOf ("=", false, false).trim());
        }

        // The last section has no header after it, so it is closed here.
        finish();
    }

private:
    void error (const juce::String& message)
    {
        library.errors.add (fileName + ":" + juce::String (lineNumber) + ": " + message);
    }

    void start (const juce::String& name)
    {
        draft = std::make_unique<Draft>();
        draft->preset.name = name;
        draft->preset.origin = fileName + ":" + juce::String (lineNumber);

        // Name errors are reported but the section is still read, so its settings get checked too.
        if (! name.startsWith ("HN - ") || name.length() <= 5)
            error ("a factory preset's name is \"HN - \" followed by a name");
        if (const auto check = presetnames::checkName (name, "preset name"); check.failed())
            error (check.getErrorMessage());
    }

    void setting (const juce::String& key, const juce::String& value)
    {
        auto& p = draft->preset;

        if (key == "type")
        {
            if (! builtInTypes().contains (value))
                error ("unknown type " + value.quoted());
            // The type is stored even when it is unknown, so finish does not also report it as
            // missing.
            p.type = value;
        }
        else if (key == "description")
            p.description = value;
        else if (key == "genres")
            p.genres = options (value, kstrPresetStylesGenres, "genre");
        else if (key == "characteristics")
            p.characteristics = options (value, kstrPresetStylesCharacteristics, "characteristic");
        else if (key == "styles")
            p.styles = options (value, kstrPresetStyles, "style");
        else if (key == "check")
            checkPattern (value);
        else if (key == "tail")
        {
            float seconds = 0.0f;
            // Accepts 0 < seconds <= 30; 0 or 45 is reported, but the value is still stored.
            if (! parseNumber (value, seconds) || seconds <= 0.0f || seconds > 30.0f)
                error ("tail: seconds between 0 and 30 expected");
            p.tailSeconds = seconds;
        }
        else if (key.startsWith ("macro "))
            macro (key.fromFirstOccurrenceOf (" ", false, false).trim(), value);
        else
            parameter (key, value);
    }

    juce::StringArray options (const juce::String& text, const juce::String& builtIn, const juce::String& what)
    {
        // Options are split on commas and trimmed, so "a, b" gives "a" and "b". Each one must
        // appear in the program's own list.
        auto chosen = juce::StringArray::fromTokens (text, ",", {});
        chosen.trim();
        chosen.removeEmptyStrings();

        const auto known = vocabulary (builtIn);
        for (const auto& option : chosen)
            if (! known.contains (option))
                error ("unknown " + what + " " + option.quoted());
        return chosen;
    }

    void checkPattern (const juce::String& text)
    {
        static const std::map<juce::String, CheckPattern> names {
            { "chord", CheckPattern::chord }, { "phrase", CheckPattern::phrase }, { "bass", CheckPattern::bass }, { "hits", CheckPattern::hits }, { "pulses", CheckPattern::pulses }, { "note", CheckPattern::note }
        };

        if (const auto found = names.find (text); found != names.end())
        {
            draft->preset.check = found->second;
            draft->checkGiven = true;
        }
        else
            error ("unknown check " + text.quoted());
    }

    void parameter (const juce::String& identifier, const juce::String& text)
    {
        const auto index = indexOfIdentifier (identifier);
        if (index < 0)
            return error ("no engine parameter is called " + identifier.quoted());

        float value = 0.0f;
        // A value name is tried first; the text is read as a number only when no name matches.
        if (! valuenames::lookUp (identifier, text, value) && ! parseNumber (text, value))
            return error (identifier + ": " + text.quoted() + " is neither a number nor a value name");

        const auto& row = rowOf (index);
        if (value < row.minValue || value > row.maxValue)
            return error (identifier + ": " + juce::String (value) + " lies outside "
                          + juce::String (row.minValue) + ".." + juce::String (row.maxValue));

        // For a row with minimum 0 and step 0.5, the value 1.5 gives 3 steps and passes, while 1.2
        // gives 2.4 and fails. The 1e-4 tolerance absorbs float rounding.
        if (row.step > 0.0f)
        {
            const auto steps = (value - row.minValue) / row.step;
            if (std::abs (steps - std::round (steps)) > 1.0e-4f)
                return error (identifier + ": " + juce::String (value) + " is not a step of " + juce::String (row.step));
        }

        if (draft->values.count (index) != 0)
            return error (identifier + " is set twice");

        // Only values that differ from the default may be listed; an equal value is an error.
        if (value == row.defaultValue)
            return error (identifier + " is set to its default; leave it out");

        draft->values[index] = value;
    }

    void macro (const juce::String& number, const juce::String& text)
    {
        const auto n = number.getIntValue();
        // getIntValue reads only the leading digits, so comparing the text with the number written
        // back rejects forms such as "01" or "2x".
        if (n < 1 || n > 4 || number != juce::String (n))
            return error ("macros are numbered 1 to 4");

        auto& target = draft->preset.macros[(size_t) (n - 1)];
        // A non-empty label marks the macro as already given. A previous attempt that failed after
        // setting its label also counts.
        if (target.label.isNotEmpty())
            return error ("macro " + number + " is given twice");

        // The format is: label | identifier from..to | ... . In each assignment, the last space
        // separates the identifier from its range.
        auto parts = juce::StringArray::fromTokens (text, "|", {});
        parts.trim();
        target.label = parts[0];
        if (target.label.isEmpty() || parts.size() < 2)
            return error ("macro " + number + ": a label and at least one assignment expected");

        for (int i = 1; i < parts.size(); ++i)
        {
            const auto& part = parts[i];
            const auto range = part.fromLastOccurrenceOf (" ", false, false);
            const auto identifier = part.upToLastOccurrenceOf (" ", false, false).trim();
            const auto index = indexOfIdentifier (identifier);

            MacroAssignment a;
            a.engineIndex = index;
            a.identifier = identifier;

            // The assignment is pushed only once all its checks pass. On the first error, the rest
            // of the line is skipped.
            if (index < 0)
                return error ("macro " + number + ": no engine parameter is called " + identifier.quoted());
            if (! range.contains ("..") || ! parseNumber (range.upToFirstOccurrenceOf ("..", false, false), a.from)
                || ! parseNumber (range.fromFirstOccurrenceOf ("..", false, false), a.to))
                return error ("macro " + number + ": " + identifier + " needs a range \"from..to\"");

            const auto& row = rowOf (index);
            // Only continuous parameters, meaning step 0, can be macro targets.
            if (row.step != 0.0f)
                return error ("macro " + number + ": " + identifier + " moves in steps; macros drive continuous parameters");
            // from may exceed to, which gives a falling range. The two values must differ, and
            // both must lie within the row's limits.
            if (a.from == a.to || juce::jmin (a.from, a.to) < row.minValue || juce::jmax (a.from, a.to) > row.maxValue)
                return error ("macro " + number + ": " + identifier + " needs two different values inside its range");

            target.assignments.push_back (a);
        }
    }

    void finish()
    {
        if (draft == nullptr)
            return;

        auto& p = draft->preset;
        if (p.type.isEmpty())
            error (p.name + ": no type");
        if (p.description.isEmpty() || p.genres.isEmpty() || p.characteristics.isEmpty() || p.styles.isEmpty())
            error (p.name + ": description, genres, characteristics and styles are all needed");
        // Filled in only at the end, because the check setting may come anywhere in the section or
        // not at all.
        if (! draft->checkGiven)
            p.check = defaultCheckFor (p.type);

        // Across all four macros, an engine index may be driven by at most one macro.
        std::set<int> driven;
        for (size_t m = 0; m < p.macros.size(); ++m)
        {
            if (p.macros[m].label.isEmpty())
                error (p.name + ": macro " + juce::String ((int) m + 1) + " is missing");

            for (const auto& a : p.macros[m].assignments)
            {
                if (! driven.insert (a.engineIndex).second)
                    error (p.name + ": " + a.identifier + " is driven by two macros");
                if (draft->values.count (a.engineIndex) != 0)
                    error (p.name + ": " + a.identifier + " is macro-driven; its value is the middle of its macro range");

                // The middle is taken on the control scale and mapped back. For a curve-1 row over
                // 0..1 driven 0..1, the control ends are 0 and 1, the middle is 0.5, and the
                // engine value is 0.25.
                const auto middle = 0.5f * (controlValueOf (a.engineIndex, a.from) + controlValueOf (a.engineIndex, a.to));
                // This overwrites any value the section gave directly, after that clash has been
                // reported above.
                draft->values[a.engineIndex] = engineValueOf (a.engineIndex, middle);
            }
        }

        // One library is shared by all files, so names are compared with presets from earlier
        // files too.
        for (const auto& other : library.presets)
            if (other.name == p.name)
                error (p.name + ": the name is used twice");

        // The preset is added even when errors were reported; library.errors is what marks a
        // failed read.
        p.values.assign (draft->values.begin(), draft->values.end());
        library.presets.push_back (std::move (p));
        draft.reset();
    }

    juce::String fileName;
    Library& library;
    std::unique_ptr<Draft> draft;
    int lineNumber = 0;
};
} // namespace

Library readLibrary (const juce::File& folder)
{
    Library library;
    // Only the folder itself is searched, not its subfolders. Sorting by file name gives the same
    // order of presets and errors on every run.
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.presets");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });

    if (files.isEmpty())
        library.errors.add ("no *.presets file in " + folder.getFullPathName());

    for (const auto& file : files)
        readText (file.loadFileAsString(), file.getFileName(), library);

    return library;
}

void readText (const juce::String& text, const juce::String& fileName, Library& library)
{
    Reader (fileName, library).read (text);
}

// Any type not listed here, including an empty one, gets the chord check.
CheckPattern defaultCheckFor (const juce::String& type)
{
    if (type == "Bass")
        return CheckPattern::bass;
    if (type == "Lead")
        return CheckPattern::phrase;
    if (type == "Drums")
        return CheckPattern::hits;
    if (type == "Sequence")
        return CheckPattern::pulses;
    if (type == "Sound Effects")
        return CheckPattern::note;
    return CheckPattern::chord;
}

// Each option is followed by "|", including the last: {a, b} gives "a|b|", and an empty list gives
// an empty string.
juce::String joinOptions (const juce::StringArray& options)
{
    juce::String text;
    for (const auto& option : options)
        text << option << "|";
    return text;
}

// Inverts the row's curve. The engine value becomes a proportion of the range, clamped to 0..1,
// then takes its cube root for curve 2 or its square root for curve 1. Over 0..8 with curve 2,
// engine 1 gives proportion 0.125, cube root 0.5, control 4.
float controlValueOf (int engineIndex, float engineValue)
{
    const auto& row = rowOf (engineIndex);
    const auto range = row.maxValue - row.minValue;
    const auto proportion = juce::jlimit (0.0f, 1.0f, (engineValue - row.minValue) / range);
    const auto shaped = row.curve == 2 ? std::cbrt (proportion) : row.curve == 1 ? std::sqrt (proportion)
                                                                                 : proportion;
    return row.minValue + shaped * range;
}

float engineValueOf (int engineIndex, float controlValue)
{
    const auto& row = rowOf (engineIndex);
    const auto range = row.maxValue - row.minValue;
    const auto x = juce::jlimit (0.0f, 1.0f, (controlValue - row.minValue) / range);
    const auto shaped = row.curve == 2 ? x * x * x : row.curve == 1 ? x * x
                                                                    : x;
    return row.minValue + shaped * range;
}

std::pair<float, float> storedMacroRange (const MacroAssignment& a)
{
    const auto& row = rowOf (a.engineIndex);
    auto low = controlValueOf (a.engineIndex, a.from);
    auto high = controlValueOf (a.engineIndex, a.to);

    // The macro map reads a pair whose first value is at least 0 and whose
    // second is at most 1 as proportions of the parameter's range: a pair
    // inside 0..1, and also a falling pair across 0 such as 1..-1.
    const bool unitRange = row.minValue == 0.0f && row.maxValue == 1.0f;
    // For a row over -1..1, the pair 0.2..0.8 would be read as proportions, so it becomes (0.2 +
    // 1) / 2 = 0.6 and 0.9; the pair 1..-1 becomes 1..0. A pair such as -0.5..0.5 stays in
    // parameter units, and rows over 0..1 need no conversion.
    const bool readAsProportions = low >= 0.0f && high <= 1.0f;

    if (! unitRange && readAsProportions)
    {
        const auto range = row.maxValue - row.minValue;
        low = (low - row.minValue) / range;
        high = (high - row.minValue) / range;
    }

    return { low, high };
}
} // namespace factorypresets
