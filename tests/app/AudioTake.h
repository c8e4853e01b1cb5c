#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** A recording of the program's output and what a listener checks in it:
    that it holds numbers only, at which pitch a held note sounds, whether the
    note starts with a click, and how bright it is. The end-to-end test judges
    its recordings with these (through audio_check). */
namespace audiotake
{
struct Take
{
    double rate = 0.0;
    std::vector<float> left, right;
};

/** Reads a WAV file of one or two channels (one channel fills both sides). */
std::optional<Take> load (const juce::File& wav);

/** The two channels' mean, what the ear gets from a pair of speakers. */
std::vector<float> mix (const Take& take);

/** False when any sample of either channel is NaN or infinite. */
bool isFinite (const Take& take);

/** Index of the first sample whose magnitude exceeds `threshold`, or -1. */
int findOnset (const std::vector<float>& x, float threshold);

/** Where the notes of a recording of struck or short notes start: at each
    10 ms stretch whose peak climbs above -60 dBFS and at least 10 dB above
    the quietest of the three stretches before it, 100 ms or more after the
    previous start. A note that starts while the one before still sounds is
    heard where that one has faded by 10 dB under it; stretches of 10 ms hold
    a whole cycle of pitches down to 50 Hz, so a low note's waveform makes no
    starts of its own. Before the recording counts as silence: a recorder
    that missed a note's first cycles (a busy JACK server skips a late
    client's cycles) still hears the note. Sample indices. */
std::vector<int> findNoteStarts (const std::vector<float>& x, double rate);

/** The strongest sinusoid within `searchCents` of `expectedHz` over the
    samples [from, from + count), found on a Hann-windowed spectrum scanned
    in steps of one cent. */
struct Partial
{
    double hz = 0.0;
    double cents = 0.0;          ///< from `expectedHz`
    double amplitudeToRms = 0.0; ///< its amplitude over the stretch's RMS
    bool atSearchEdge = false;   ///< the strongest point was an end of the range: no peak there

    /** A peak that stands out: not an end of the range, nor the far skirt of
        a partial outside it (those stay below a tenth of the RMS). */
    bool sounds() const { return ! atSearchEdge && amplitudeToRms >= 0.1; }
};

Partial strongestPartialNear (const std::vector<float>& x, int from, int count, double rate,
                              double expectedHz, double searchCents);

/** How a note starts: the largest sample-to-sample step around the onset and
    in the sustained sound after the attack, and the peak level in the first
    quarter of the attack against the level after it. */
struct Attack
{
    double startStep = 0.0;  ///< largest |x[n] - x[n-1]| from 1 ms before to 2 ms after the onset
    double steadyStep = 0.0; ///< the same over the 100 ms from `settledMs` (at least 5 ms) after the onset
    double earlyPeak = 0.0;  ///< peak over the first quarter of the attack
    double steadyPeak = 0.0; ///< peak over those 100 ms
};

Attack measureAttack (const std::vector<float>& x, int onset, double rate, double attackMs, double settledMs);

/** Whether a note that starts as `attack` clicks beyond what an attack of
    `attackMs` gives, for a sound whose waveform repeats every `periodMs`.
    A click is a step at the start larger than any the sustained sound makes
    (a discontinuity: nothing the oscillators and filters make). Where the
    attack's first quarter spans two periods or more, its level can be told
    from the waveform's, and a level the attack cannot have reached yet is a
    click too. */
bool hasClick (const Attack& attack, double attackMs, double periodMs);

/** The places jack_record marked where the take may not run on as the
    program played it (its "<take>.seams" file beside the take: one line
    "<sample> gap|xrun <n>" each): the first samples of cycles the recorder got
    after the server had run cycles it did not get, or after JACK reported an
    xrun. Sample indices in rising order; nullopt when the file is missing or
    unreadable (every take jack_record writes has one, empty when clean). */
std::optional<std::vector<int>> loadSeams (const juce::File& wav);

/** A stretch of samples [from, from + count). */
struct Stretch
{
    int from = 0, count = 0;
};

/** The places of `marked` (loadSeams) within (from, to): where, inside that
    stretch of the take, the recorder may have lost cycles the program
    played. The one rule for every judge that asks whether the recorder got
    a stretch whole. */
std::vector<int> markedWithin (const std::vector<int>& marked, int from, int to);

/** The places of `marked` (loadSeams) around a start that findNoteStarts
    found at sample `start`: among the stretches it compared that start
    against, in the start's own stretch, or in as many after it (JACK
    reports an xrun a cycle or two after the cycle it broke). A cycle the
    program did not finish, or the recorder did not get, drops the level
    there, and the level back after it reads as a start: such a start is no
    evidence of a note. */
std::vector<int> markedAroundStart (const std::vector<int>& marked, int start, double rate);

/** Where a held note's pitch is judged, in one place for every take of the
    program: the note's held part `held` when no seam breaks it; else the
    longest stretch of [held.from, heldTo) that no seam breaks, when it holds
    `atLeast` samples; else none (inconclusive: lost cycles broke the note
    everywhere, which says nothing about its pitch). A seam is a place of
    `marked` (loadSeams) where the waveform breaks: where the `period`
    samples after it differ from those a `period` before them (linearly
    interpolated) by more than half their RMS. A sound that repeats within a
    period runs on across a cycle the server skipped for the program and
    the recorder alike; a cycle the recorder alone lost, or got twice,
    breaks it. `period` is the waveform's period in samples, or a multiple
    of it. */
struct PitchStretch
{
    Stretch stretch;
    int marked = 0; ///< places marked within [held.from, heldTo)
    int broken = 0; ///< of them, those where the waveform breaks
    bool conclusive() const { return stretch.count > 0; }
};

PitchStretch pitchStretch (const std::vector<float>& x, Stretch held, int heldTo, const std::vector<int>& marked,
                           double period, int atLeast);

/** What a take of short notes, each played once the one before has faded,
    holds for each of them. Note k is looked for from `played[k]` (the
    earliest sample at which it can sound: where the take had gone silent
    after the note before, or where it was played) to the next note's, the
    last to the end of the take. A take `cut` short was stopped before its
    round was done, as the JACK server delivered too little audio in the
    time the player waited: its last note may not have sounded yet, nor
    faded. */
struct HeardNote
{
    enum Verdict
    {
        heard,        ///< one start in its stretch
        heardAgain,   ///< more starts, one of the later ones away from any marked place
        lost,         ///< no start, the recorder got the stretch whole, and the take was not cut in it
        inconclusive, ///< no start, but the recorder may have lost cycles there or the take was cut in it;
                      ///< or more starts, each later one right after a marked place (markedAroundStart)
    };

    Verdict verdict = lost;
    Stretch looked;        ///< where it was looked for
    int start = -1;        ///< its first start (findNoteStarts), when heard
    int late = 0;          ///< samples from `played` to the start, when heard
    int starts = 0;        ///< how many starts its stretch holds
    int startsAtMarks = 0; ///< of the later ones, those right after a marked place
    int marked = 0;        ///< places marked in its stretch (markedWithin)
};

struct Hits
{
    std::vector<HeardNote> notes;
    bool endsInSilence = true; ///< the last 0.1 s hold nothing above -60 dBFS
    bool cut = false;          ///< the take was cut short: its end says nothing of a note left sounding

    /** A note lost or heard again, or one left sounding at the end of a take
        that was not cut, fails whatever else the take holds; else a note
        the recorder may have missed or broken, or a cut take, leaves it
        inconclusive. */
    enum Verdict
    {
        pass,
        fail,
        undecided
    };
    Verdict verdict() const;
};

Hits judgeHits (const std::vector<float>& x, double rate, const std::vector<int>& played, const std::vector<int>& marked,
                bool cut);

/** Spectral centroid in Hz over [from, from + count): where the energy sits. */
double spectralCentroid (const std::vector<float>& x, int from, int count, double rate);

/** Levels in dB of third-octave bands from 50 Hz to 16 kHz over
    [from, from + count): a coarse picture of a sound that two takes of the
    same sound share. */
std::vector<double> bandLevelsDb (const std::vector<float>& x, int from, int count, double rate);

/** How many cents the sound of b[fromB, fromB + count) lies above that of
    a[fromA, fromA + count): the shift, within +-`maxCents`, at which their
    spectra on a logarithmic frequency scale (50 Hz to 8 kHz in steps of five
    cents, in dB) agree best. */
double transpositionCents (const std::vector<float>& a, int fromA, const std::vector<float>& b, int fromB, int count,
                           double rate, double maxCents);

/** How far below its loudest band a band still shapes what is heard. */
constexpr double audibleRangeDb = 25.0;

/** Root-mean-square difference in dB between two band pictures, over the
    bands where either is within `audibleRangeDb` of its loudest band; a
    level below that range counts as its lower end. */
double bandDistanceDb (const std::vector<double>& a, const std::vector<double>& b);
} // namespace audiotake
