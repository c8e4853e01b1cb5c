/*
 * Holds the browser's built-in vocabularies as texts joined by separators, and turns the type list
 * into pairs of a type and its subtypes. parseTypeGroups cuts the list at "|" and hands the
 * subtype part of each group to splitKeepingEmpty, which cuts at "," without dropping empty
 * pieces.
 */
#include "preset_handling/store/PresetVocabularies.h"

// Each group repeats its type as its only subtype, and the closing "|" adds no group when the list
// is parsed.
const juce::String kstrPresetTypes =
    "Bass,Bass|Strings,Strings|Drums,Drums|Sound Effects,Sound Effects|Brass and Winds,Brass and Winds|"
    "Sequence,Sequence|Electric Piano,Electric Piano|Organ,Organ|Vocal,Vocal|Lead,Lead|Keys,Keys|Pad,Pad|";

const juce::String kstrPresetStylesGenres =
    "60|70|80|90|Ambient|Bass Music|Berlin|Breakbeat|Chiptune|Cinematic|Detroit Era|Disco Era|Downtempo|"
    "Drum'n'Bass|Dub or Reggae|Dubstep|Electronica|Experimental|Footwork|Funk|Fusion|Future Bass|Game Audio|"
    "Grime|Hard Techno|Heavy Metal|Hip Hop or Trap|House|Indie Dance|Industrial|Jazz or Blues|Jungleist|Lo-Fi|"
    "Minimal|Modern|Pop|Psychedelic Trance|Reggaeton|Rock|Soul and R&B|Soundtrack|Synthwave|Techno|Trance|"
    "Trip Hop|Tropical House|UK Garage|World Music";

const juce::String kstrPresetStylesCharacteristics =
    "Acoustic|Additive|Amped|Analogue|Arpeggio|Chord|Delayed|Digital|Distortion|Dry|Ensemble|FM|Filter|Gate|"
    "Glide|Glitchy|Granular|Hoover|Leslie|Long Release|Multi or Split|Mutating|Noise|Processing|Random|Reese|"
    "Reverb|Reverse|Rise|Sample Based|Sequence or Loop|Short|Slow Attack|Stab|Sync|Transient|Vibrato|Velmora|"
    "Wah|";

const juce::String kstrPresetStyles =
    "Acid|Airy|Atmosphere|Bright|Classical|Cleany|Complex|Dark|Deep|Dirty|Funk|Hard|Harsh|Huge|Melodic|Punchy|"
    "Sad|Sharp|Simple|Soft|Soundscape|Sweet|Thin|Warm|Weird";

namespace presetvocabulary
{
namespace
{
/** Splits at every separator; empty pieces are kept. */
juce::StringArray splitKeepingEmpty (const juce::String& text, const juce::String& separator)
{
    juce::StringArray pieces;
    auto rest = text;

    // Example: "a,,b" gives "a", "" and "b"; "a," gives "a" and ""; a text without a separator
    // gives just itself.
    for (;;)
    {
        const int at = rest.indexOf (separator);

        if (at < 0)
        {
            pieces.add (rest);
            return pieces;
        }

        pieces.add (rest.substring (0, at));
        rest = rest.substring (at + separator.length());
    }
}
}

juce::Array<std::pair<juce::String, juce::StringArray>> parseTypeGroups (const juce::String& typeList)
{
    juce::Array<std::pair<juce::String, juce::StringArray>> groups;
    auto rest = typeList;

    // When no "|" is left, fromFirstOccurrenceOf yields an empty string and the loop ends, so a
    // trailing "|" makes no empty group; an empty piece between two separators does make a group,
    // with an empty type.
    while (rest.isNotEmpty())
    {
        const auto group = rest.upToFirstOccurrenceOf ("|", false, false);
        const auto type = group.upToFirstOccurrenceOf (",", false, false).trim();
        // A group without ",", or one whose text after the comma trims to nothing, gets no
        // subtypes rather than a single empty subtype.
        const auto subtypeText = group.contains (",") ? group.fromFirstOccurrenceOf (",", false, false).trim()
                                                      : juce::String();

        groups.add ({ type, subtypeText.isEmpty() ? juce::StringArray() : splitKeepingEmpty (subtypeText, ",") });
        rest = rest.fromFirstOccurrenceOf ("|", false, false);
    }

    return groups;
}
}
