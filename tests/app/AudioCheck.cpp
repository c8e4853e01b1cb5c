// audio_check: judges recordings of the program's output (WAV files from
// jack_record) the way a listener would, prints what it measured on one line
// and ends with status 1 and the reason when the recording fails the check.
//
//   audio_check note <take.wav> <preset.Velmora> <note>
//       one key held for 3 s, recorded from before it was pressed: only numbers, a
//       silent start, the pitch of oscillator 1 for <note> under the preset's
//       keyboard and oscillator tuning, and no click beyond its attack
//   audio_check pitch <take.wav> <preset.Velmora> <note> <hz>
//       one key held for 3 s: the pitch of oscillator 1 for <note>, as for "note",
//       and of its sub-oscillator when that sounds, within <hz> Hz, and
//       nothing else judged (a recording through a server that skipped
//       cycles may hold clicks)
//   Both judge the pitch only where the take runs on as the program played
//   it (see pitchStretch): a take that the busy server's lost cycles broke
//   everywhere is inconclusive, said on a line starting "INCONCLUSIVE:" and
//   status 3, distinct from a note out of tune.
//   audio_check brighter|darker <a.wav> <b.wav>
//       the held note of b is brighter (darker) than that of a
//   audio_check differ|same <a.wav> <b.wav>
//       the held notes of a and b sound different (alike)
//   audio_check transposed <a.wav> <b.wav> <semitones>
//       the held note of b sounds <semitones> above that of a
//   audio_check hits <take.wav> <count> <played.txt>
//       <count> short notes, each played once the one before has faded,
//       recorded from before the first until after the last has faded:
//       <played.txt> holds one line for each note played, the second of the
//       take from which it can sound. Each of them is heard starting once,
//       each how many ms after that, and the recording ends in silence (its
//       last 0.1 s, as long as jack_record's silence, hold nothing above
//       -60 dBFS). A note not heard where the recorder got the take whole is
//       lost; where jack_record marked places (see judgeHits), the take is
//       inconclusive ("INCONCLUSIVE:", status 3), unless something fails; so
//       is a note that starts again only right after a marked place. A last
//       line "cut" says the player stopped the take before its round was
//       done, as the JACK server delivered too little audio: the take is
//       inconclusive unless something before the cut fails. Fewer notes
//       played than <count> (the round was stopped) fails.
#include "AudioTake.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr float onsetThreshold = 1.0e-3f; // -60 dBFS
constexpr double heldFromMs = 200.0;      // the held part of a note: past its attack and the filter's first sweep
constexpr double heldForMs = 1500.0;
constexpr double pitchToleranceCents = 10.0;
// The tests hold a key whose pitch is judged for 3 s of recording from where
// they first hear it (jack_record's "heard for 3"): its note is held at
// least this long.
constexpr double heldAtLeastMs = 2900.0;
// Over a shorter stretch a second oscillator detuned by a few cents drags
// the measured pitch by half a hertz and more.
constexpr double seamlessAtLeastMs = 1000.0;
constexpr int inconclusiveStatus = 3;

[[noreturn]] void fail (const juce::String& why)
{
    std::printf ("FAIL: %s\n", why.toRawUTF8());
    std::exit (1);
}

audiotake::Take loadTake (const char* path)
{
    const auto take = audiotake::load (juce::File::getCurrentWorkingDirectory().getChildFile (path));
    if (! take)
        fail (juce::String ("cannot read the recording ") + path);
    if (! audiotake::isFinite (*take))
        fail (juce::String (path) + " holds NaN or infinite samples");
    return *take;
}

/** A held note's samples and where the note starts. */
struct HeldNote
{
    std::vector<float> samples;
    int onset = -1, from = 0, count = 0;
};

HeldNote heldNote (const char* path)
{
    const auto take = loadTake (path);
    HeldNote note { audiotake::mix (take) };
    note.onset = audiotake::findOnset (note.samples, onsetThreshold);
    if (note.onset < 0)
        fail (juce::String (path) + " is silent: the key did not sound");

    note.from = note.onset + static_cast<int> (heldFromMs * 0.001 * take.rate);
    note.count = static_cast<int> (heldForMs * 0.001 * take.rate);
    if (note.from + note.count > static_cast<int> (note.samples.size()))
        fail (juce::String (path) + ": the note started too late in the recording to be heard held");
    return note;
}

/** Where a held note's pitch is judged (audiotake::pitchStretch), over its
    held part to `heldAtLeastMs` after its onset with the places jack_record
    marked beside the take; the waveform's period is `period` samples.
    Prints what it found; a take with no stretch long enough left whole ends
    inconclusive. */
audiotake::Stretch pitchStretch (const char* path, const HeldNote& held, double rate, double period)
{
    const auto marked = audiotake::loadSeams (juce::File::getCurrentWorkingDirectory().getChildFile (path));
    if (! marked)
        fail (juce::String ("cannot read the places jack_record marked beside ") + path);

    const auto heldTo = std::min (held.onset + static_cast<int> (heldAtLeastMs * 0.001 * rate), static_cast<int> (held.samples.size()));
    const auto judged = audiotake::pitchStretch (held.samples, { held.from, held.count }, heldTo, *marked, period,
                                                 static_cast<int> (seamlessAtLeastMs * 0.001 * rate));
    std::printf ("%d of the %d places marked in the held note (lost cycles, xruns) break it", judged.broken, judged.marked);

    if (! judged.conclusive())
    {
        std::printf ("\nINCONCLUSIVE: no %.0f ms of the held note run on as played: its pitch cannot be judged\n",
                     seamlessAtLeastMs);
        std::exit (inconclusiveStatus);
    }

    std::printf ("; pitch judged over %.2f-%.2f s\n", judged.stretch.from / rate,
                 (judged.stretch.from + judged.stretch.count) / rate);
    return judged.stretch;
}

std::unique_ptr<juce::XmlElement> loadPreset (const char* path)
{
    auto preset = juce::XmlDocument::parse (juce::File::getCurrentWorkingDirectory().getChildFile (path));
    if (preset == nullptr)
        fail (juce::String ("cannot read the preset ") + path);
    return preset;
}

float parameter (const juce::XmlElement& preset, const juce::String& id)
{
    if (const auto* state = preset.getChildByName ("enginewrapperstate"))
        if (const auto* param = state->getChildByAttribute ("id", id))
            return static_cast<float> (param->getDoubleAttribute ("value"));
    fail ("the preset has no parameter \"" + id + "\"");
}

/** Oscillator 1's frequency for `note`, as the engine tunes it: A4 = 440 Hz,
    shifted by the keyboard's and the oscillator's octave, semitone and
    detune, each octave widened by the stretch tuning (in cents), with the
    oscillator's key tracking (100 = one semitone per key). */
double expectedFrequency (const juce::XmlElement& preset, int note)
{
    const double keyTracking = parameter (preset, "Osc1 Pitch Mod Keyboard") * 0.01;
    const double stretch = 1.0 + parameter (preset, "Keyboard Stretch Tuning") / 1200.0;
    const double semitones = parameter (preset, "Keyboard Semi") + parameter (preset, "Keyboard Detune")
                           + parameter (preset, "Osc1 Semi") + parameter (preset, "Osc1 Detune");
    const double octaves = parameter (preset, "Osc1 Octave") + parameter (preset, "Keyboard Octave")
                         + stretch * ((note - 60) * keyTracking * keyTracking + 60 - 69) / 12.0
                         + semitones / 12.0;
    return 440.0 * std::pow (2.0, octaves);
}

int checkNote (const char* takePath, const char* presetPath, int note)
{
    const auto preset = loadPreset (presetPath);

    const auto held = heldNote (takePath);
    const auto rate = loadTake (takePath).rate;
    if (held.onset < static_cast<int> (0.05 * rate))
        fail ("the recording is not silent before the key: the note cannot be told from what sounded before");

    // The amplifiers' attacks: the note starts with the faster one and has
    // settled once the slower one is through.
    double fastest = 1.0e9, slowest = 0.0;
    for (const auto* amp : { "Amp1", "Amp2" })
        if (parameter (*preset, juce::String (amp) + " Enabled") >= 0.5f)
        {
            const double ms = parameter (*preset, juce::String (amp) + " Attack");
            fastest = std::min (fastest, ms);
            slowest = std::max (slowest, ms);
        }

    const double expected = expectedFrequency (*preset, note);
    const auto stretch = pitchStretch (takePath, held, rate, 2.0 * rate / expected);
    const auto partial = audiotake::strongestPartialNear (held.samples, stretch.from, stretch.count, rate, expected, 60.0);
    const auto attack = audiotake::measureAttack (held.samples, held.onset, rate, fastest, slowest);

    std::printf ("note %d: %.2f Hz (%+.0f cents from the expected %.2f Hz, amplitude %.2f of the RMS); "
                 "start: largest step %.4f (sustained %.4f), peak in the first quarter of the %.1f ms attack %.3f (sustained %.3f)\n",
                 note, partial.hz, partial.cents, expected, partial.amplitudeToRms,
                 attack.startStep, attack.steadyStep, fastest, attack.earlyPeak, attack.steadyPeak);

    if (! partial.sounds())
        fail ("nothing sounds within 60 cents of the expected pitch");
    if (std::abs (partial.cents) > pitchToleranceCents)
        fail ("the note is out of tune");
    // The longest period: a sub-oscillator an octave below.
    if (audiotake::hasClick (attack, fastest, 2000.0 / expected))
        fail ("the note starts with a click");
    return 0;
}

int checkPitch (const char* takePath, const char* presetPath, int note, double toleranceHz)
{
    const auto preset = loadPreset (presetPath);

    const auto held = heldNote (takePath);
    const auto rate = loadTake (takePath).rate;
    const double expected = expectedFrequency (*preset, note);
    const auto stretch = pitchStretch (takePath, held, rate, 2.0 * rate / expected);
    const auto partial = audiotake::strongestPartialNear (held.samples, stretch.from, stretch.count, rate, expected, 60.0);

    // A note played an octave too high holds a partial at the expected pitch
    // too when the oscillator's sub-oscillator sounds: it must then sound an
    // octave below as well.
    const bool hasSub = parameter (*preset, "Osc1 Sub Level") > 0.0f;
    const auto sub = hasSub ? audiotake::strongestPartialNear (held.samples, stretch.from, stretch.count, rate, expected / 2.0, 60.0)
                            : audiotake::Partial {};

    std::printf ("note %d: %.2f Hz (expected %.2f Hz)", note, partial.hz, expected);
    if (hasSub)
        std::printf (", its sub-oscillator %.2f Hz (expected %.2f Hz)", sub.hz, expected / 2.0);
    std::printf ("\n");

    if (! partial.sounds() || (hasSub && ! sub.sounds()))
        fail ("nothing sounds within 60 cents of the expected pitch");
    if (std::abs (partial.hz - expected) > toleranceHz || (hasSub && std::abs (sub.hz - expected / 2.0) > toleranceHz))
        fail ("the note is more than " + juce::String (toleranceHz) + " Hz out of tune");
    return 0;
}

int compare (const juce::String& how, const char* aPath, const char* bPath)
{
    const auto a = heldNote (aPath), b = heldNote (bPath);
    const auto rate = loadTake (aPath).rate;
    const double centroidA = audiotake::spectralCentroid (a.samples, a.from, a.count, rate);
    const double centroidB = audiotake::spectralCentroid (b.samples, b.from, b.count, rate);
    const double distance = audiotake::bandDistanceDb (audiotake::bandLevelsDb (a.samples, a.from, a.count, rate),
                                                       audiotake::bandLevelsDb (b.samples, b.from, b.count, rate));

    std::printf ("spectral centroid %.0f Hz, then %.0f Hz; third-octave bands %.1f dB apart\n", centroidA, centroidB, distance);

    if (how == "brighter" && ! (centroidB > 1.1 * centroidA))
        fail ("the second sound is not brighter");
    if (how == "darker" && ! (centroidB < centroidA / 1.1))
        fail ("the second sound is not darker");
    if (how == "differ" && distance < 3.0)
        fail ("the two sounds are alike");
    if (how == "same" && distance > 3.0)
        fail ("the two sounds differ");
    return 0;
}
int checkTransposed (const char* aPath, const char* bPath, double semitones)
{
    const auto a = heldNote (aPath), b = heldNote (bPath);
    const auto rate = loadTake (aPath).rate;
    const double cents = audiotake::transpositionCents (a.samples, a.from, b.samples, b.from, a.count, rate, 2400.0);

    std::printf ("the second sound lies %+.0f cents from the first\n", cents);

    if (std::abs (cents - 100.0 * semitones) > 15.0)
        fail (juce::String ("the second sound is not ") + juce::String (semitones) + " semitones above the first");
    return 0;
}
int checkHits (const char* path, int count, const char* playedPath)
{
    const auto take = loadTake (path);
    const auto samples = audiotake::mix (take);
    const auto wav = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    const auto marked = audiotake::loadSeams (wav);
    if (! marked)
        fail (juce::String ("cannot read the places jack_record marked beside ") + path);

    juce::StringArray lines;
    juce::File (juce::File::getCurrentWorkingDirectory().getChildFile (playedPath)).readLines (lines);
    lines.removeEmptyStrings();
    const auto cut = lines.size() > 0 && lines[lines.size() - 1].trim() == "cut";
    if (cut)
        lines.remove (lines.size() - 1);
    std::vector<int> played;
    for (const auto& line : lines)
        played.push_back (static_cast<int> (line.getDoubleValue() * take.rate));
    if (played.empty() || ! std::is_sorted (played.begin(), played.end()))
        fail (juce::String ("no notes in rising order in ") + playedPath);

    const auto hits = audiotake::judgeHits (samples, take.rate, played, *marked, cut);
    const auto seconds = [&take] (int sample) { return juce::String (sample / take.rate, 2); };
    juce::String times, late, missing;
    int heard = 0;
    for (std::size_t k = 0; k < hits.notes.size(); ++k)
    {
        const auto& note = hits.notes[k];
        const auto where = seconds (note.looked.from) + "-" + seconds (note.looked.from + note.looked.count) + " s";
        const auto name = "note " + juce::String (static_cast<int> (k) + 1);
        switch (note.verdict)
        {
            case audiotake::HeardNote::heard:
                ++heard;
                times << " " << seconds (note.start);
                late << " " << juce::roundToInt (note.late * 1000.0 / take.rate);
                break;
            case audiotake::HeardNote::heardAgain:
                missing << "; " << name << " heard " << note.starts << " times in " << where;
                if (note.startsAtMarks > 0)
                    missing << " (" << note.startsAtMarks << " of them right after a place marked)";
                break;
            case audiotake::HeardNote::lost:
                missing << "; " << name << " was never heard, and the recorder got " << where << " whole: lost";
                break;
            case audiotake::HeardNote::inconclusive:
                if (note.starts > 0)
                    missing << "; " << name << " started again " << note.startsAtMarks
                            << (note.startsAtMarks == 1 ? " time" : " times") << " right after a place marked in " << where
                            << ": a cycle lost or left unfinished there reads as a start";
                else if (note.marked > 0)
                    missing << "; " << name << " was not heard where the recorder may have lost cycles ("
                            << note.marked << " places marked in " << where << ")";
                else
                    missing << "; " << name << " was not heard in " << where << " before the take was cut short";
                break;
        }
    }
    if (hits.cut)
        missing << "; the take was cut short: the JACK server delivered too little audio in the time waited";

    std::printf ("%d notes played, %d heard once (starting at%s s;%s ms after they could first sound) in %.2f s of "
                 "recording, %d places marked\n",
                 static_cast<int> (played.size()), heard, times.toRawUTF8(), late.toRawUTF8(),
                 static_cast<double> (samples.size()) / take.rate, static_cast<int> (marked->size()));

    if (! hits.endsInSilence && ! hits.cut)
        fail ("the recording does not end in silence: a note still sounds in its last 0.1 s" + missing);
    if (hits.verdict() == audiotake::Hits::fail)
        fail (missing.substring (2));
    if (hits.verdict() == audiotake::Hits::undecided)
    {
        std::printf ("INCONCLUSIVE: %s\n", missing.substring (2).toRawUTF8());
        std::exit (inconclusiveStatus);
    }
    if (static_cast<int> (played.size()) != count)
        fail (juce::String (static_cast<int> (played.size())) + " of " + juce::String (count) + " notes played");
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::String command = argc > 1 ? argv[1] : "";

    if (command == "note" && argc == 5)
        return checkNote (argv[2], argv[3], std::atoi (argv[4]));

    if (command == "pitch" && argc == 6)
        return checkPitch (argv[2], argv[3], std::atoi (argv[4]), std::atof (argv[5]));

    if ((command == "brighter" || command == "darker" || command == "differ" || command == "same") && argc == 4)
        return compare (command, argv[2], argv[3]);

    if (command == "transposed" && argc == 5)
        return checkTransposed (argv[2], argv[3], std::atof (argv[4]));

    if (command == "hits" && argc == 5)
        return checkHits (argv[2], std::atoi (argv[3]), argv[4]);

    std::fprintf (stderr, "usage: audio_check note <take.wav> <preset.Velmora> <note>\n"
                          "       audio_check pitch <take.wav> <preset.Velmora> <note> <hz>\n"
                          "       audio_check brighter|darker|differ|same <a.wav> <b.wav>\n"
                          "       audio_check transposed <a.wav> <b.wav> <semitones>\n"
                          "       audio_check hits <take.wav> <count> <played.txt>\n");
    return 2;
}
