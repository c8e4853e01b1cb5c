// The end-to-end test's ear (AudioTake): on made-up recordings whose answers
// are known, it finds the pitch, hears a click, and tells bright from dark.
#include "AudioTake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr double pi = 3.14159265358979323846;

/** A band-limited saw of `hz` (its first 20 harmonics) with `partner`, a
    second saw at half its level detuned by `partnerCents`, starting at
    `startSeconds` after silence, its level ramped over `attackMs` (0: at
    once), then held. With `phase` the oscillators start a quarter turn in, as
    a free-running oscillator may. */
std::vector<float> note (double hz, double startSeconds, double attackMs, bool phase = false,
                         double partnerCents = 0.0, int harmonics = 20)
{
    std::vector<float> x (static_cast<std::size_t> (1.5 * rate));
    const double partnerHz = hz * std::pow (2.0, partnerCents / 1200.0);

    for (std::size_t i = static_cast<std::size_t> (startSeconds * rate); i < x.size(); ++i)
    {
        const double t = static_cast<double> (i) / rate - startSeconds;
        const double level = attackMs > 0.0 ? std::min (1.0, t * 1000.0 / attackMs) : 1.0;
        const double offset = phase ? 0.25 : 0.0;
        double v = 0.0;
        for (int k = 1; k <= harmonics; ++k)
            v += (std::sin (2.0 * pi * k * (hz * t + offset)) + 0.5 * std::sin (2.0 * pi * k * (partnerHz * t + offset))) / k;
        x[i] = static_cast<float> (0.2 * level * v);
    }

    return x;
}

TEST (AudioTake, FindsTheHeldPitchWithinACentAndNoPeakWhereNothingSounds)
{
    for (const double hz : { 130.81, 261.63, 523.25, 1046.5 })
    {
        const auto x = note (hz * std::pow (2.0, 3.0 / 1200.0), 0.1, 5.0);
        const auto partial = audiotake::strongestPartialNear (x, 10000, 38400, rate, hz, 60.0);
        EXPECT_NEAR (partial.cents, 3.0, 1.0) << hz;
        EXPECT_TRUE (partial.sounds()) << hz;
    }

    // A semitone away (or a quarter tone), nothing sounds within the range.
    for (const double cents : { 100.0, -100.0, 70.0 })
    {
        const auto x = note (261.63 * std::pow (2.0, cents / 1200.0), 0.1, 5.0);
        EXPECT_FALSE (audiotake::strongestPartialNear (x, 10000, 38400, rate, 261.63, 60.0).sounds()) << cents;
    }
}

TEST (AudioTake, ASlightlyDetunedSecondOscillatorKeepsThePitchWithinTheTolerance)
{
    const auto x = note (261.63, 0.1, 5.0, false, 8.0);
    EXPECT_LT (std::abs (audiotake::strongestPartialNear (x, 10000, 38400, rate, 261.63, 60.0).cents), 10.0);
}

TEST (AudioTake, AStartAtFullLevelClicksAndAnAttackRampDoesNot)
{
    // Three harmonics: a saw after a low-pass filter, as the program plays it.
    struct Case
    {
        double attackMs;     // how the recording starts
        bool phase;          // at a quarter turn: the first sample is far from zero
        double judgedAttack; // the attack the preset claims
        bool click;
    };

    const double periodMs = 1000.0 / 261.63;

    for (const auto& c : { Case { 0.0, true, 5.0, true },   // jumps to its level: a step
                           Case { 0.0, true, 0.0, true },   // a step is a click whatever the attack
                           Case { 0.0, false, 40.0, true }, // no step, but at full level at once where 40 ms were promised
                           Case { 0.0, false, 0.0, false }, // no step and no attack promised
                           Case { 5.0, true, 5.0, false },
                           Case { 5.0, false, 5.0, false },
                           Case { 40.0, true, 40.0, false } })
    {
        const auto x = note (261.63, 0.1, c.attackMs, c.phase, 0.0, 3);
        const int onset = audiotake::findOnset (x, 1.0e-3f);
        ASSERT_NEAR (onset, 4800, 20);
        const auto attack = audiotake::measureAttack (x, onset, rate, c.judgedAttack, c.judgedAttack);
        EXPECT_EQ (audiotake::hasClick (attack, c.judgedAttack, periodMs), c.click)
            << "attack " << c.attackMs << " ms, phase " << c.phase << ", judged for " << c.judgedAttack << " ms";
    }
}

TEST (AudioTake, FewerHarmonicsMoveTheCentroidDownAndTheBandsApartButAQuietHumDoesNot)
{
    const auto bright = note (261.63, 0.0, 0.0, false, 0.0, 20);
    const auto dark = note (261.63, 0.0, 0.0, false, 0.0, 3);
    const auto again = note (261.63, 0.0, 0.0, true, 0.0, 20);

    EXPECT_GT (audiotake::spectralCentroid (bright, 0, 38400, rate), 1.5 * audiotake::spectralCentroid (dark, 0, 38400, rate));
    EXPECT_GT (audiotake::bandDistanceDb (audiotake::bandLevelsDb (bright, 0, 38400, rate), audiotake::bandLevelsDb (dark, 0, 38400, rate)), 3.0);
    EXPECT_LT (audiotake::bandDistanceDb (audiotake::bandLevelsDb (bright, 0, 38400, rate), audiotake::bandLevelsDb (again, 0, 38400, rate)), 1.0);

    // A hum 30 dB under the fundamental, where the other take has nothing,
    // is not heard as another sound.
    auto humming = again;
    for (std::size_t i = 0; i < humming.size(); ++i)
        humming[i] += static_cast<float> (0.2 * std::pow (10.0, -30.0 / 20.0) * std::sin (2.0 * pi * 60.0 * static_cast<double> (i) / rate));
    EXPECT_LT (audiotake::bandDistanceDb (audiotake::bandLevelsDb (bright, 0, 38400, rate), audiotake::bandLevelsDb (humming, 0, 38400, rate)), 1.0);
}

TEST (AudioTake, TellsHowFarASoundIsTransposedWhateverItsTimbre)
{
    const auto low = note (196.0, 0.0, 0.0, false, 8.0, 20);
    for (const double cents : { 1200.0, 700.0, -500.0, 0.0 })
    {
        // Fewer harmonics up high, as a filter that does not follow the key makes.
        const auto high = note (196.0 * std::pow (2.0, cents / 1200.0), 0.0, 0.0, true, 8.0, cents > 0.0 ? 12 : 20);
        EXPECT_NEAR (audiotake::transpositionCents (low, 4800, high, 4800, 38400, rate, 2400.0), cents, 10.0) << cents;
    }
}

/** Adds a struck note to `x`: a sine of `hz` starting at `startSeconds` at
    `levelDb` dBFS, fading by 60 dB over `fadeMs` with a tremolo of +-`tremoloDb`
    at 6 Hz. */
void strike (std::vector<float>& x, double startSeconds, double hz, double levelDb, double fadeMs, double tremoloDb = 0.0)
{
    for (auto i = static_cast<std::size_t> (startSeconds * rate); i < x.size(); ++i)
    {
        const double t = static_cast<double> (i) / rate - startSeconds;
        const double db = levelDb - 60.0 * t * 1000.0 / fadeMs + tremoloDb * std::sin (2.0 * pi * 6.0 * t);
        x[i] += static_cast<float> (std::pow (10.0, db / 20.0) * std::sin (2.0 * pi * hz * t));
    }
}

TEST (AudioTake, CountsEveryStruckNoteOnceFromSilenceOrOutOfAFadedTailAndNothingBelowTheFloor)
{
    struct Hit
    {
        double startSeconds, hz, levelDb, fadeMs, tremoloDb;
    };
    struct Case
    {
        const char* what;
        std::vector<Hit> hits;
        std::vector<double> startsSeconds;
    };

    for (const auto& c : { Case { "low notes apart, one starting amid a stretch", { { 0.2, 55.0, -20.0, 300.0, 0.0 }, { 0.705, 55.0, -20.0, 300.0, 0.0 } }, { 0.2, 0.705 } },
                           Case { "a quiet note a little over a loud tail", { { 0.1, 200.0, -10.0, 850.0, 0.0 }, { 0.6, 300.0, -33.0, 300.0, 0.0 } }, { 0.1, 0.6 } },
                           Case { "a held note with tremolo", { { 0.1, 300.0, -20.0, 1.0e6, 3.0 } }, { 0.1 } },
                           Case { "a note sounding from the first sample", { { 0.0, 200.0, -20.0, 300.0, 0.0 } }, { 0.0 } },
                           Case { "notes below -60 dBFS", { { 0.1, 200.0, -62.0, 300.0, 0.0 }, { 0.6, 200.0, -62.0, 300.0, 0.0 } }, {} } })
    {
        std::vector<float> x (static_cast<std::size_t> (1.5 * rate));
        for (const auto& hit : c.hits)
            strike (x, hit.startSeconds, hit.hz, hit.levelDb, hit.fadeMs, hit.tremoloDb);

        const auto starts = audiotake::findNoteStarts (x, rate);
        EXPECT_EQ (starts.size(), c.startsSeconds.size()) << c.what;
        for (std::size_t i = 0; i < std::min (starts.size(), c.startsSeconds.size()); ++i)
            EXPECT_NEAR (starts[i] / rate, c.startsSeconds[i], 0.011) << c.what;
    }
}

TEST (AudioTake, ANoteMissedOrStartedAgainIsInconclusiveOnlyAtMarkedPlacesOrACutAndALostDoubledOrSoundingNoteFails)
{
    using Note = audiotake::HeardNote;
    using Hits = audiotake::Hits;
    struct Case
    {
        const char* what;
        std::vector<double> played; // seconds: where each note can first sound
        std::vector<double> struck; // seconds: where the program played a note
        std::vector<double> lost;   // seconds: cycles the recorder lost (from, to), marked where it goes on
        std::vector<double> marked; // seconds: more places marked, where nothing was lost
        double lastFadeMs;          // over which the last note fades by 60 dB (the others: 300 ms)
        std::vector<Note::Verdict> notes;
        std::vector<double> lateMs; // of each note heard
        Hits::Verdict verdict;
        std::vector<double> unfinished {}; // seconds of the take: a cycle (512 samples) the program did not finish, silent
        bool cut = false;                  // the player stopped the take before its round was done
    };
    const std::vector<double> none;

    for (const auto& c : {
             Case { "every note heard", { 0.0, 1.0, 2.0 }, { 0.2, 1.03, 2.01 }, none, none, 300.0, { Note::heard, Note::heard, Note::heard }, { 200.0, 30.0, 10.0 }, Hits::pass },
             Case { "a note heard a quarter second late", { 0.0, 1.0 }, { 0.2, 1.25 }, none, none, 300.0, { Note::heard, Note::heard }, { 200.0, 250.0 }, Hits::pass },
             Case { "a note missing where the take is whole", { 0.0, 1.0, 2.0 }, { 0.2, 2.01 }, none, none, 300.0, { Note::heard, Note::lost, Note::heard }, { 200.0, 0.0, 10.0 }, Hits::fail },
             Case { "a note missing, places marked only in the note before's stretch", { 0.0, 1.0 }, { 0.2 }, none, { 0.5 }, 300.0, { Note::heard, Note::lost }, { 200.0 }, Hits::fail },
             Case { "a note played while the recorder lost its cycles", { 0.0, 1.0, 2.0 }, { 0.2, 1.15, 2.51 }, { 1.1, 1.6 }, none, 300.0, { Note::heard, Note::inconclusive, Note::heard }, { 200.0, 0.0, 10.0 }, Hits::undecided },
             Case { "the last note missing, an xrun marked after it", { 0.0, 1.0 }, { 0.2 }, none, { 1.5 }, 300.0, { Note::heard, Note::inconclusive }, { 200.0 }, Hits::undecided },
             Case { "a note heard twice", { 0.0, 1.0 }, { 0.2, 1.05, 1.5 }, none, none, 300.0, { Note::heard, Note::heardAgain }, { 200.0 }, Hits::fail },
             Case { "a note left sounding", { 0.0, 1.0 }, { 0.2, 1.05 }, none, none, 1.0e6, { Note::heard, Note::heard }, { 200.0, 50.0 }, Hits::fail },
             Case { "a note left sounding beside one the recorder may have missed", { 0.0, 1.0, 2.0 }, { 0.2, 2.51 }, { 1.1, 1.6 }, none, 1.0e6, { Note::heard, Note::inconclusive, Note::heard }, { 200.0, 0.0, 10.0 }, Hits::fail },
             // A fading kick broken by a cycle the program did not finish:
             // the level back after it reads as a second start.
             Case { "a start right after an xrun marked where the kick broke", { 0.0, 1.0 }, { 0.2, 1.05 }, none, { 1.211 }, 300.0, { Note::heard, Note::inconclusive }, { 200.0 }, Hits::undecided, { 1.2 } },
             Case { "a start with the xrun marked two cycles of 512 after the break", { 0.0, 1.0 }, { 0.2, 1.05 }, none, { 1.232 }, 300.0, { Note::heard, Note::inconclusive }, { 200.0 }, Hits::undecided, { 1.2 } },
             Case { "a start after a break nothing marked", { 0.0, 1.0 }, { 0.2, 1.05 }, none, none, 300.0, { Note::heard, Note::heardAgain }, { 200.0 }, Hits::fail, { 1.2 } },
             Case { "a note played twice, an xrun marked 0.2 s before the second", { 0.0, 1.0 }, { 0.2, 1.05, 1.5 }, none, { 1.3 }, 300.0, { Note::heard, Note::heardAgain }, { 200.0 }, Hits::fail },
             Case { "a note played twice beside a start after a marked break", { 0.0, 1.0 }, { 0.2, 1.05, 1.6 }, none, { 1.211 }, 300.0, { Note::heard, Note::heardAgain }, { 200.0 }, Hits::fail, { 1.2 } },
             // The server delivered too little audio before the player's
             // deadline: the take stops where it got to.
             Case { "a take cut while the last note sounds", { 0.0, 1.0 }, { 0.2, 1.05 }, none, none, 1.0e6, { Note::heard, Note::heard }, { 200.0, 50.0 }, Hits::undecided, none, true },
             Case { "a take cut before the last note was heard", { 0.0, 1.0 }, { 0.2 }, none, none, 300.0, { Note::heard, Note::inconclusive }, { 200.0 }, Hits::undecided, none, true },
             Case { "a take cut after a lost note", { 0.0, 1.0, 2.0 }, { 0.2, 2.01 }, none, none, 1.0e6, { Note::heard, Note::lost, Note::heard }, { 200.0, 0.0, 10.0 }, Hits::fail, none, true },
             Case { "a take cut after a note played twice", { 0.0, 1.0, 2.0 }, { 0.2, 1.05, 1.5, 2.01 }, none, none, 1.0e6, { Note::heard, Note::heardAgain, Note::heard }, { 200.0, 0.0, 10.0 }, Hits::fail, none, true } })
    {
        // What the program played: 3.5 s; each note a struck sine. The
        // recorder's seconds (`played`) run behind the program's by the
        // cycles it lost.
        std::vector<float> playedSamples (static_cast<std::size_t> (3.5 * rate));
        for (const auto seconds : c.struck)
            strike (playedSamples, seconds, 330.0, -12.0, seconds == c.struck.back() ? c.lastFadeMs : 300.0);

        // What the recorder got: all of it but the cycles it lost.
        std::vector<float> take;
        std::vector<int> marked;
        const auto at = [] (double seconds) { return static_cast<std::size_t> (seconds * rate); };
        for (std::size_t i = 0; i < playedSamples.size(); ++i)
        {
            if (c.lost.size() == 2 && i >= at (c.lost[0]) && i < at (c.lost[1]))
                continue;
            if (c.lost.size() == 2 && i == at (c.lost[1]))
                marked.push_back (static_cast<int> (take.size()));
            take.push_back (playedSamples[i]);
        }
        for (const auto seconds : c.marked)
            marked.push_back (static_cast<int> (at (seconds)));
        std::sort (marked.begin(), marked.end());
        for (const auto seconds : c.unfinished)
            std::fill_n (take.begin() + static_cast<std::ptrdiff_t> (at (seconds)), 512, 0.0f);

        std::vector<int> played;
        for (const auto seconds : c.played)
            played.push_back (static_cast<int> (at (seconds)));

        const auto hits = audiotake::judgeHits (take, rate, played, marked, c.cut);
        EXPECT_EQ (hits.verdict(), c.verdict) << c.what;
        ASSERT_EQ (hits.notes.size(), c.notes.size()) << c.what;
        for (std::size_t k = 0; k < c.notes.size(); ++k)
        {
            EXPECT_EQ (hits.notes[k].verdict, c.notes[k]) << c.what << ", note " << k + 1;
            if (c.notes[k] == Note::heard)
            {
                EXPECT_NEAR (hits.notes[k].late * 1000.0 / rate, c.lateMs[k], 10.0) << c.what << ", note " << k + 1;
            }
        }
    }
}

TEST (AudioTake, AMissingTakeIsNoTake)
{
    // A recorder that never wrote its take: the judge says it cannot read it.
    EXPECT_FALSE (audiotake::load (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("take", ".wav")));
}

TEST (AudioTake, ANanAnywhereMakesTheTakeNotFinite)
{
    audiotake::Take take { rate, std::vector<float> (100, 0.1f), std::vector<float> (100, 0.1f) };
    EXPECT_TRUE (audiotake::isFinite (take));
    take.right[57] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE (audiotake::isFinite (take));
}

/** A recording of a held A as the program plays it through a busy JACK
    server: 0.3 s of silence, then 3.3 s of a saw at 440 Hz shifted by
    `cents` (a tuning reference moved), a second saw 8 cents above it at
    -4.5 dB and a square an octave below, cut at each of `seams` (seconds
    into the recording) by a cycle of 512 samples the recorder lost (`lost`)
    or got twice. */
struct BrokenTake
{
    std::vector<float> samples;
    std::vector<int> seams;
};

BrokenTake heldA (double cents, const std::vector<double>& seams, bool lost)
{
    constexpr int cycle = 512;
    const double hz = 440.0 * std::pow (2.0, cents / 1200.0);
    const auto played = [hz] (double t) {
        double v = 0.0;
        for (int k = 1; k <= 12; ++k)
            v += (std::sin (2.0 * pi * k * hz * t) + 0.6 * std::sin (2.0 * pi * k * hz * std::pow (2.0, 8.0 / 1200.0) * t)) / k;
        for (int k = 1; k <= 11; k += 2)
            v += 0.7 * std::sin (pi * k * hz * t) / k;
        return 0.1 * v;
    };

    BrokenTake take;
    const auto silence = static_cast<std::size_t> (0.3 * rate);
    take.samples.assign (silence, 0.0f);
    auto seam = seams.begin();
    // The program's time, in samples since the note started.
    long playedAt = 0;
    while (take.samples.size() < static_cast<std::size_t> (3.6 * rate))
    {
        if (seam != seams.end() && take.samples.size() >= static_cast<std::size_t> (*seam * rate))
        {
            take.seams.push_back (static_cast<int> (take.samples.size()));
            playedAt += lost ? cycle : -cycle;
            ++seam;
        }
        for (int i = 0; i < cycle; ++i, ++playedAt)
            take.samples.push_back (static_cast<float> (played (static_cast<double> (playedAt) / rate)));
    }
    return take;
}

TEST (AudioTake, APitchIsJudgedOnlyWhereTheTakeRunsOnAsPlayedAndAMistunedNoteFailsWithOrWithoutSeams)
{
    enum Verdict
    {
        inTune,
        outOfTune,
        inconclusive
    };
    struct Case
    {
        const char* what;
        double cents;               // how far the note is mistuned (4 cents: 1.02 Hz)
        std::vector<double> seams;  // seconds into the recording
        bool lost;                  // a cycle lost, or got twice
        std::vector<double> marked; // places marked where nothing breaks (a cycle skipped for all)
        Verdict verdict;
    };
    const std::vector<double> none;

    for (const auto& c : { Case { "clean, in tune", 0.0, none, true, none, inTune },
                           Case { "clean, 1 Hz sharp", 4.0, none, true, none, outOfTune },
                           Case { "clean, 1 Hz flat", -4.0, none, true, none, outOfTune },
                           Case { "marks where nothing breaks, in tune", 0.0, none, true, { 0.8, 1.2, 1.9 }, inTune },
                           Case { "marks where nothing breaks, 1 Hz flat", -4.0, none, true, { 0.8, 1.2, 1.9 }, outOfTune },
                           Case { "cycles lost in the held part, in tune", 0.0, { 0.9, 1.1, 1.35, 1.6 }, true, { 1.3 }, inTune },
                           Case { "cycles lost in the held part, 1 Hz sharp", 4.0, { 0.9, 1.1, 1.35, 1.6 }, true, none, outOfTune },
                           Case { "cycles lost in the held part, 1 Hz flat", -4.0, { 0.9, 1.1, 1.35, 1.6 }, true, none, outOfTune },
                           Case { "cycles got twice, in tune", 0.0, { 0.7, 1.4 }, false, none, inTune },
                           Case { "cycles got twice, 1 Hz flat", -4.0, { 0.7, 1.4 }, false, none, outOfTune },
                           Case { "lost cycles everywhere, in tune", 0.0, { 0.8, 1.5, 2.2, 2.9 }, true, none, inconclusive },
                           Case { "lost cycles everywhere, 1 Hz sharp", 4.0, { 0.8, 1.5, 2.2, 2.9 }, true, none, inconclusive } })
    {
        auto take = heldA (c.cents, c.seams, c.lost);
        auto marked = take.seams;
        for (const auto seconds : c.marked)
            marked.push_back (static_cast<int> (seconds * rate) / 512 * 512);
        std::sort (marked.begin(), marked.end());

        // As audio_check judges a take: held from 200 ms after the onset for
        // 1.5 s, a stretch of at least 1 s to 2.9 s after it.
        const int onset = audiotake::findOnset (take.samples, 1.0e-3f);
        const audiotake::Stretch held { onset + static_cast<int> (0.2 * rate), static_cast<int> (1.5 * rate) };
        const auto judged = audiotake::pitchStretch (take.samples, held, onset + static_cast<int> (2.9 * rate), marked,
                                                     2.0 * rate / 440.0, static_cast<int> (rate));

        EXPECT_EQ (judged.broken, static_cast<int> (take.seams.size())) << c.what;
        if (c.verdict == inconclusive)
        {
            EXPECT_FALSE (judged.conclusive()) << c.what;
            continue;
        }
        ASSERT_TRUE (judged.conclusive()) << c.what;
        if (take.seams.empty())
        {
            EXPECT_EQ (judged.stretch.from, held.from) << c.what;
            EXPECT_EQ (judged.stretch.count, held.count) << c.what;
        }
        for (const auto seam : take.seams)
            EXPECT_FALSE (seam > judged.stretch.from && seam < judged.stretch.from + judged.stretch.count) << c.what;

        const auto a = audiotake::strongestPartialNear (take.samples, judged.stretch.from, judged.stretch.count, rate, 440.0, 60.0);
        const auto sub = audiotake::strongestPartialNear (take.samples, judged.stretch.from, judged.stretch.count, rate, 220.0, 60.0);
        const bool tuned = std::abs (a.hz - 440.0) <= 1.0 && std::abs (sub.hz - 220.0) <= 1.0;
        EXPECT_EQ (tuned, c.verdict == inTune) << c.what << ": " << a.hz << " Hz, its sub " << sub.hz << " Hz";
    }
}
} // namespace
