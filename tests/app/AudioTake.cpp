/*
 * Implements a listener's checks on a recorded take: reading a WAV into two float channels, mixing
 * them, and measuring on the samples where notes start, which partial sounds near an expected
 * pitch, how an attack steps, and how the spectrum looks. One radix-2 magnitude spectrum, over a
 * Hann window and clamped to the signal by clampRange, feeds the centroid, the band levels and the
 * transposition search. Judging short notes runs findNoteStarts, then matches its starts to each
 * played note in judgeHits, discounting starts beside places from loadSeams, and Hits::verdict
 * sums the notes up. Judging a held pitch runs markedWithin, brokenSeams and
 * longestSeamlessStretch in that order.
 */
#include "AudioTake.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace audiotake
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// The half-sample offset makes the window symmetric and never exactly zero at its ends: for count
// 4, i = 0 gives 0.5 - 0.5 cos(pi/4), about 0.146.
double hann (int i, int count)
{
    return 0.5 - 0.5 * std::cos (2.0 * pi * (i + 0.5) / count);
}

// findNoteStarts' measure: the peak of each stretch of 10 ms; a start where
// it climbs above the quietest of the stretches before it.
constexpr int stretchesBefore = 3;

// Samples in 10 ms, at least one: 480 at 48 kHz, and 1 for any rate below 100.
std::size_t startStretch (double rate)
{
    return std::max<std::size_t> (1, static_cast<std::size_t> (0.01 * rate));
}

/** Clamps [from, from + count) into the signal. */
void clampRange (const std::vector<float>& x, int& from, int& count)
{
    // `from` is clamped first, so `count` can shrink but the stretch never shifts: with 100
    // samples, from 90 and count 20 become from 90 and count 10, and from -5 with count 20 becomes
    // from 0 with count 20.
    from = std::clamp (from, 0, static_cast<int> (x.size()));
    count = std::clamp (count, 0, static_cast<int> (x.size()) - from);
}

/** Magnitudes of the Hann-windowed stretch's spectrum, bins 0..N/2 of the
    smallest power-of-two transform N that holds it (zero-padded). */
std::vector<double> magnitudeSpectrum (const std::vector<float>& x, int from, int count, int& size)
{
    // Smallest power of two at least `count`: 1000 gives 1024, and 0 or 1 gives 1.
    size = 1;
    while (size < count)
        size <<= 1;

    // Value-initialised bins are zero, so the samples past `count` pad the transform with silence.
    std::vector<std::complex<double>> bins (static_cast<std::size_t> (size));
    for (int i = 0; i < count; ++i)
        bins[static_cast<std::size_t> (i)] = x[static_cast<std::size_t> (from + i)] * hann (i, count);

    // Iterative radix-2 transform: bit-reversed order, then butterflies.
    for (int i = 1, j = 0; i < size; ++i)
    {
        // Keeps j equal to i with its bits reversed, adding one to j from its top bit down and
        // carrying toward the low bits.
        int bit = size >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swapping only when i < j exchanges each pair once; swapping again on the mirror index
        // would undo it.
        if (i < j)
            std::swap (bins[static_cast<std::size_t> (i)], bins[static_cast<std::size_t> (j)]);
    }

    for (int length = 2; length <= size; length <<= 1)
    {
        // Twiddle factor e^(-2πi/length) for this stage; w runs through its powers for the first
        // half of each block.
        const std::complex<double> step = std::polar (1.0, -2.0 * pi / length);
        for (int start = 0; start < size; start += length)
        {
            std::complex<double> w (1.0);
            for (int k = 0; k < length / 2; ++k, w *= step)
            {
                auto& a = bins[static_cast<std::size_t> (start + k)];
                auto& b = bins[static_cast<std::size_t> (start + k + length / 2)];
                const auto t = w * b;
                b = a - t;
                a += t;
            }
        }
    }

    // A real input's spectrum is mirrored, so bins 0..size/2 hold all of it; size 1 gives one bin.
    std::vector<double> magnitudes (static_cast<std::size_t> (size / 2 + 1));
    for (std::size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = std::abs (bins[k]);
    return magnitudes;
}

/** The marked places where the waveform, of `period` samples, breaks. */
std::vector<int> brokenSeams (const std::vector<float>& x, const std::vector<int>& marked, double period)
{
    // The period splits into whole samples and a fraction used to interpolate: 100.25 gives
    // 0.75·x[n-100] + 0.25·x[n-101].
    const auto whole = static_cast<int> (period);
    const auto fraction = static_cast<float> (period - whole);
    const auto size = static_cast<int> (x.size());
    std::vector<int> broken;

    for (const auto seam : marked)
    {
        // A seam without a whole period plus one sample before it, or a period after it, is
        // skipped and never counts as broken.
        if (seam - whole - 1 < 0 || seam + whole > size)
            continue;

        double difference = 0.0, energy = 0.0;
        for (int n = seam; n < seam + whole; ++n)
        {
            const auto i = static_cast<std::size_t> (n);
            const auto before = (1.0f - fraction) * x[i - static_cast<std::size_t> (whole)]
                              + fraction * x[i - static_cast<std::size_t> (whole) - 1];
            difference += (x[i] - before) * (x[i] - before);
            energy += x[i] * x[i];
        }

        // Mean-square difference above a quarter of the mean-square signal means an RMS difference
        // above half the signal's RMS.
        if (difference > 0.25 * energy)
            broken.push_back (seam);
    }

    return broken;
}

/** The longest stretch of [from, to) that no seam breaks (the first of the
    longest). */
Stretch longestSeamlessStretch (int from, int to, const std::vector<int>& seams)
{
    // The default Stretch has count 0, so when to <= from, or nothing is longer, {0, 0} comes
    // back.
    Stretch longest;
    int start = from;

    const auto consider = [&] (int end) {
        if (end - start > longest.count)
            longest = { start, end - start };
    };

    // Needs seams in rising order; a seam outside (start, to) is ignored. From 0 to 100 with seams
    // 30 and 80 gives pieces of 30, 50 and 20, so {30, 50}. The strict comparison in consider
    // keeps the first of equal pieces.
    for (const auto seam : seams)
        if (seam > start && seam < to)
        {
            consider (seam);
            start = seam;
        }

    consider (to);
    return longest;
}
} // namespace

std::optional<Take> load (const juce::File& wav)
{
    // The format reads from whatever stream it is given: none for a file
    // that is missing or cannot be opened.
    auto stream = wav.createInputStream();
    if (stream == nullptr)
        return std::nullopt;

    juce::WavAudioFormat format;
    // With deleteStreamIfOpeningFails true, the released stream is deleted if opening fails and is
    // owned by the reader otherwise.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));

    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples <= 0)
        return std::nullopt;

    const auto length = static_cast<int> (reader->lengthInSamples);
    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), length);
    // Reads channel 0, and channel 1 when there is one, into the buffer from its start.
    if (! reader->read (&buffer, 0, length, 0, true, true))
        return std::nullopt;

    Take take;
    take.rate = reader->sampleRate;
    take.left.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
    // A mono file copies channel 0 to both sides; channels past the second are dropped.
    const int right = buffer.getNumChannels() > 1 ? 1 : 0;
    take.right.assign (buffer.getReadPointer (right), buffer.getReadPointer (right) + length);
    return take;
}

std::vector<float> mix (const Take& take)
{
    // Assumes right is as long as left, which load guarantees.
    std::vector<float> sum (take.left.size());
    for (std::size_t i = 0; i < sum.size(); ++i)
        sum[i] = 0.5f * (take.left[i] + take.right[i]);
    return sum;
}

bool isFinite (const Take& take)
{
    const auto finite = [] (float v) { return std::isfinite (v); };
    return std::all_of (take.left.begin(), take.left.end(), finite)
        && std::all_of (take.right.begin(), take.right.end(), finite);
}

int findOnset (const std::vector<float>& x, float threshold)
{
    // Strictly above the threshold; an empty signal gives -1.
    const auto it = std::find_if (x.begin(), x.end(), [threshold] (float v) { return std::abs (v) > threshold; });
    return it == x.end() ? -1 : static_cast<int> (it - x.begin());
}

std::vector<int> findNoteStarts (const std::vector<float>& x, double rate)
{
    constexpr double floorDb = -60.0, riseDb = 10.0;
    constexpr int stretchesBetweenStarts = 10;
    const auto stretch = startStretch (rate);

    std::vector<double> peakDb;
    // Only whole stretches are measured; a trailing partial stretch is never a start.
    for (std::size_t from = 0; from + stretch <= x.size(); from += stretch)
    {
        float peak = 0.0f;
        for (std::size_t i = from; i < from + stretch; ++i)
            peak = std::max (peak, std::abs (x[i]));
        // -200 dB stands for a silent stretch, well below the -60 dB floor.
        peakDb.push_back (peak > 0.0f ? 20.0 * std::log10 (peak) : -200.0);
    }

    std::vector<int> starts;
    // Starting at -10 lets stretch 0 be a start.
    int previous = -stretchesBetweenStarts;
    for (int k = 0; k < static_cast<int> (peakDb.size()); ++k)
    {
        // Quietest of up to three stretches before k; before the recording counts as -200 dB. At
        // 48 kHz, peaks of -80, -70 and -65 dB followed by -20 dB at k = 3 compare against -80:
        // -20 is above -60 and at least -70, so a start is recorded at sample 1440.
        const auto before = k == 0 ? -200.0 : *std::min_element (peakDb.begin() + std::max (0, k - stretchesBefore), peakDb.begin() + k);
        const auto level = peakDb[static_cast<std::size_t> (k)];

        if (level > floorDb && level >= before + riseDb && k - previous >= stretchesBetweenStarts)
        {
            // The start is the first sample of its stretch, up to 10 ms before the rise itself.
            starts.push_back (k * static_cast<int> (stretch));
            previous = k;
        }
    }

    return starts;
}

Partial strongestPartialNear (const std::vector<float>& x, int from, int count, double rate,
                              double expectedHz, double searchCents)
{
    clampRange (x, from, count);
    Partial best;

    // Fewer than 16 samples after clamping returns the default Partial, whose sounds() is false.
    if (count < 16 || rate <= 0.0)
        return best;

    std::vector<double> windowed (static_cast<std::size_t> (count));
    double windowSum = 0.0, energy = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double w = hann (i, count);
        const double v = x[static_cast<std::size_t> (from + i)];
        windowed[static_cast<std::size_t> (i)] = v * w;
        windowSum += w;
        energy += v * v;
    }

    // Scans 2·steps + 1 frequencies one cent apart, each a direct DFT of the windowed samples at
    // that exact frequency rather than a bin.
    const int steps = static_cast<int> (std::ceil (searchCents));
    double bestMagnitude = -1.0;
    int bestStep = 0;

    for (int c = -steps; c <= steps; ++c)
    {
        const double hz = expectedHz * std::pow (2.0, c / 1200.0);
        const std::complex<double> turn = std::polar (1.0, -2.0 * pi * hz / rate);
        std::complex<double> phasor (1.0), sum (0.0);
        for (const double v : windowed)
        {
            sum += v * phasor;
            phasor *= turn;
        }

        // The strict comparison keeps the lowest cents of equal magnitudes.
        if (std::abs (sum) > bestMagnitude)
        {
            bestMagnitude = std::abs (sum);
            bestStep = c;
        }
    }

    best.cents = bestStep;
    best.hz = expectedHz * std::pow (2.0, bestStep / 1200.0);
    // With searchCents 0, steps is 0, so the only point is also an edge and atSearchEdge is true.
    best.atSearchEdge = std::abs (bestStep) == steps;
    const double rms = std::sqrt (energy / count);
    // 2·|sum|/windowSum recovers a sinusoid's amplitude; a pure sine of amplitude A has RMS A/√2,
    // so it gives about 1.41.
    best.amplitudeToRms = rms > 0.0 ? 2.0 * bestMagnitude / windowSum / rms : 0.0;
    return best;
}

Attack measureAttack (const std::vector<float>& x, int onset, double rate, double attackMs, double settledMs)
{
    // Milliseconds to rounded samples: 2 ms at 48 kHz is 96.
    const auto samples = [rate] (double ms) { return static_cast<int> (std::lround (ms * 0.001 * rate)); };
    const auto largestStep = [&x] (int from, int to) {
        double step = 0.0;
        // Starting at 1 keeps i - 1 inside the signal; ranges past either end are cut and give 0
        // when empty.
        for (int i = std::max (1, from); i < std::min (to, static_cast<int> (x.size())); ++i)
            step = std::max (step, std::abs (static_cast<double> (x[static_cast<std::size_t> (i)]) - x[static_cast<std::size_t> (i - 1)]));
        return step;
    };
    const auto peak = [&x] (int from, int to) {
        double level = 0.0;
        for (int i = std::max (0, from); i < std::min (to, static_cast<int> (x.size())); ++i)
            level = std::max (level, static_cast<double> (std::abs (x[static_cast<std::size_t> (i)])));
        return level;
    };

    // The sustained part starts after the start's own stretch in any case.
    const int attackEnd = onset + samples (std::max ({ attackMs, settledMs, 5.0 }));
    const int steadyEnd = attackEnd + samples (100.0);

    Attack attack;
    attack.startStep = largestStep (onset - samples (1.0), onset + samples (2.0));
    attack.steadyStep = largestStep (attackEnd, steadyEnd);
    attack.earlyPeak = peak (onset, onset + samples (attackMs * 0.25));
    attack.steadyPeak = peak (attackEnd, steadyEnd);
    return attack;
}

bool hasClick (const Attack& attack, double attackMs, double periodMs)
{
    // A start step over 1.5 times the sustained sound's largest step is a click.
    if (attack.startStep > 1.5 * attack.steadyStep)
        return true;

    // Over its first quarter an attack has risen to about a quarter of its
    // level (a curved one somewhat more).
    return attackMs * 0.25 >= 2.0 * periodMs && attack.earlyPeak > 0.6 * attack.steadyPeak;
}

std::optional<std::vector<int>> loadSeams (const juce::File& wav)
{
    const juce::File file (wav.getFullPathName() + ".seams");
    if (! file.existsAsFile())
        return std::nullopt;

    juce::StringArray lines;
    file.readLines (lines);
    std::vector<int> seams;
    for (const auto& line : lines)
    {
        // Splits at whitespace; blank lines give no words and are skipped.
        const auto words = juce::StringArray::fromTokens (line, false);
        if (words.isEmpty())
            continue;
        // One malformed line rejects the whole file; the third word is not checked.
        if (words.size() != 3 || ! words[0].containsOnly ("0123456789") || (words[1] != "gap" && words[1] != "xrun"))
            return std::nullopt;
        seams.push_back (words[0].getIntValue());
    }

    // Sorting and dropping duplicates give the rising order that longestSeamlessStretch relies on.
    std::sort (seams.begin(), seams.end());
    seams.erase (std::unique (seams.begin(), seams.end()), seams.end());
    return seams;
}

std::vector<int> markedWithin (const std::vector<int>& marked, int from, int to)
{
    std::vector<int> within;
    for (const auto place : marked)
        if (place > from && place < to)
            within.push_back (place);
    return within;
}

std::vector<int> markedAroundStart (const std::vector<int>& marked, int start, double rate)
{
    // markedWithin leaves out its ends: the first stretch compared against
    // counts from its first sample.
    const auto stretch = static_cast<int> (startStretch (rate));
    // At 48 kHz (stretch 480) the open range (start - 1441, start + 1920) keeps places from start
    // - 1440 through start + 1919.
    return markedWithin (marked, start - stretchesBefore * stretch - 1, start + (stretchesBefore + 1) * stretch);
}

PitchStretch pitchStretch (const std::vector<float>& x, Stretch held, int heldTo, const std::vector<int>& marked,
                           double period, int atLeast)
{
    const auto within = markedWithin (marked, held.from, heldTo);
    const auto broken = brokenSeams (x, within, period);
    PitchStretch judged { held, static_cast<int> (within.size()), static_cast<int> (broken.size()) };

    const auto heldEnd = held.from + held.count;
    // Only a broken seam inside `held` itself triggers the search; broken seams between its end
    // and heldTo leave `held` as it is.
    if (std::any_of (broken.begin(), broken.end(), [&] (int seam) { return seam > held.from && seam < heldEnd; }))
    {
        judged.stretch = longestSeamlessStretch (held.from, heldTo, broken);
        // A count of 0 makes conclusive() false.
        if (judged.stretch.count < atLeast)
            judged.stretch = {};
    }
    return judged;
}

Hits judgeHits (const std::vector<float>& x, double rate, const std::vector<int>& played, const std::vector<int>& marked,
                bool cut)
{
    const auto starts = findNoteStarts (x, rate);
    const auto size = static_cast<int> (x.size());
    // findNoteStarts gives the first sample of the 10 ms stretch a note rises
    // in: one that rose just after its stretch began may start that much
    // before it.
    const auto early = static_cast<int> (startStretch (rate));
    Hits hits;
    hits.cut = cut;

    for (std::size_t k = 0; k < played.size(); ++k)
    {
        HeardNote note;
        const auto last = k + 1 == played.size();
        // The last note is looked for up to the end of the take.
        const auto to = last ? size : played[k + 1];
        note.looked = { played[k], to - played[k] };
        note.marked = static_cast<int> (markedWithin (marked, played[k], to).size());

        for (const auto start : starts)
            if (start >= played[k] - early && start < to - early)
            {
                // The first start is the note; only later starts are checked for marked places
                // nearby.
                if (note.starts++ == 0)
                    note.start = start;
                else if (! markedAroundStart (marked, start, rate).empty())
                    ++note.startsAtMarks;
            }

        // One start for the note plus any near marks is allowed: 3 starts with 1 at marks is
        // heardAgain, and 2 starts with 1 at marks is inconclusive.
        if (note.starts > note.startsAtMarks + 1)
            note.verdict = HeardNote::heardAgain;
        else if (note.starts > 0)
            note.verdict = note.startsAtMarks == 0 ? HeardNote::heard : HeardNote::inconclusive;
        else
            note.verdict = note.marked > 0 || (cut && last) ? HeardNote::inconclusive : HeardNote::lost;

        if (note.starts > 0)
            note.late = note.start - played[k];
        hits.notes.push_back (note);
    }

    // The last 0.1 s, or the whole take if it is shorter; an empty take reads as ending in
    // silence, and 1e-3 is -60 dBFS.
    const auto endLength = std::min (size, static_cast<int> (0.1 * rate));
    const std::vector<float> end (x.end() - endLength, x.end());
    hits.endsInSilence = findOnset (end, 1.0e-3f) < 0;
    return hits;
}

Hits::Verdict Hits::verdict() const
{
    const auto any = [this] (HeardNote::Verdict v) {
        return std::any_of (notes.begin(), notes.end(), [v] (const HeardNote& note) { return note.verdict == v; });
    };
    // Failing outranks undecided: one lost note fails the take even if it was cut.
    if ((! endsInSilence && ! cut) || any (HeardNote::lost) || any (HeardNote::heardAgain))
        return fail;
    return cut || any (HeardNote::inconclusive) ? undecided : pass;
}

double spectralCentroid (const std::vector<float>& x, int from, int count, double rate)
{
    clampRange (x, from, count);
    int size = 0;
    const auto magnitudes = magnitudeSpectrum (x, from, count, size);
    double weighted = 0.0, total = 0.0;

    // Bin 0 (DC) is skipped; bin k sits at k·rate/size Hz, so bin 10 of 1024 at 48 kHz is 468.75
    // Hz. Silence gives 0.
    for (std::size_t k = 1; k < magnitudes.size(); ++k)
    {
        const double power = magnitudes[k] * magnitudes[k];
        weighted += power * static_cast<double> (k) * rate / size;
        total += power;
    }

    return total > 0.0 ? weighted / total : 0.0;
}

std::vector<double> bandLevelsDb (const std::vector<float>& x, int from, int count, double rate)
{
    clampRange (x, from, count);
    int size = 0;
    const auto magnitudes = magnitudeSpectrum (x, from, count, size);
    std::vector<double> levels;

    // Bands grow by 2^(1/3); 50·2^(24/3) = 12800 Hz is the last band start below 16 kHz, so there
    // are 25 bands.
    for (double low = 50.0; low < 16000.0; low *= std::pow (2.0, 1.0 / 3.0))
    {
        const double high = low * std::pow (2.0, 1.0 / 3.0);
        double power = 0.0;
        // Adds the bins whose frequencies lie in [low, high); a band with no bins, narrow or above
        // Nyquist, gives 1e-20, that is -200 dB.
        for (auto k = static_cast<std::size_t> (std::ceil (low * size / rate));
             k < magnitudes.size() && static_cast<double> (k) < high * size / rate; ++k)
            power += magnitudes[k] * magnitudes[k];
        levels.push_back (10.0 * std::log10 (power + 1.0e-20));
    }

    return levels;
}

double transpositionCents (const std::vector<float>& a, int fromA, const std::vector<float>& b, int fromB, int count,
                           double rate, double maxCents)
{
    constexpr double stepCents = 5.0;

    // The spectrum in dB on the logarithmic grid, its floor 50 dB below its
    // peak, so that noise between the partials does not count.
    const auto logSpectrum = [&] (const std::vector<float>& x, int from) {
        // Each signal clamps its own copy of count, so the two spectra can differ in size.
        int n = count, size = 0;
        clampRange (x, from, n);
        const auto magnitudes = magnitudeSpectrum (x, from, n, size);
        std::vector<double> levels;
        // Both signals use the same grid of about 1758 points, five cents apart, so levelsA and
        // levelsB have equal length.
        for (double hz = 50.0; hz < 8000.0; hz *= std::pow (2.0, stepCents / 1200.0))
        {
            const double bin = hz * size / rate;
            // Clamping k keeps k + 1 a valid bin; the magnitude is interpolated linearly between
            // the neighbouring bins.
            const auto k = std::min (static_cast<std::size_t> (bin), magnitudes.size() - 2);
            const double m = magnitudes[k] + (bin - static_cast<double> (k)) * (magnitudes[k + 1] - magnitudes[k]);
            levels.push_back (20.0 * std::log10 (m + 1.0e-12));
        }
        const double floor = *std::max_element (levels.begin(), levels.end()) - 50.0;
        for (auto& level : levels)
            level = std::max (level, floor);
        return levels;
    };

    const auto levelsA = logSpectrum (a, fromA), levelsB = logSpectrum (b, fromB);
    const int points = static_cast<int> (levelsA.size());
    // Shifts in five-cent steps: maxCents 100 allows -20..20.
    const int maxShift = static_cast<int> (maxCents / stepCents);
    double bestCorrelation = -2.0;
    int bestShift = 0;

    for (int shift = -maxShift; shift <= maxShift; ++shift)
    {
        // Pearson correlation of a[i] with b[i + shift] where both exist.
        double sumA = 0.0, sumB = 0.0, sumAA = 0.0, sumBB = 0.0, sumAB = 0.0;
        int n = 0;
        // A positive shift pairs a's point i with b's point i + shift, a higher frequency, so a
        // sound in b that lies higher matches at a positive shift.
        for (int i = std::max (0, -shift); i < std::min (points, points - shift); ++i)
        {
            const double va = levelsA[static_cast<std::size_t> (i)], vb = levelsB[static_cast<std::size_t> (i + shift)];
            sumA += va;
            sumB += vb;
            sumAA += va * va;
            sumBB += vb * vb;
            sumAB += va * vb;
            ++n;
        }
        // Covariance and spread both carry a factor of n, which cancels in the ratio.
        const double covariance = sumAB - sumA * sumB / n;
        const double spread = std::sqrt ((sumAA - sumA * sumA / n) * (sumBB - sumB * sumB / n));
        const double correlation = spread > 0.0 ? covariance / spread : 0.0;
        // -2 lies below any correlation, so the first shift is always taken; ties keep the lowest
        // shift.
        if (correlation > bestCorrelation)
        {
            bestCorrelation = correlation;
            bestShift = shift;
        }
    }

    return bestShift * stepCents;
}

double bandDistanceDb (const std::vector<double>& a, const std::vector<double>& b)
{
    // Levels below the floor count as the floor: a band far below the sound
    // (between partials, under the fundamental) differs wildly in dB from one
    // note to the next while nobody hears it.
    const auto floorA = *std::max_element (a.begin(), a.end()) - audibleRangeDb;
    const auto floorB = *std::max_element (b.begin(), b.end()) - audibleRangeDb;
    double sum = 0.0;
    int bands = 0;

    // Only bands present in both count. A band counts when either side is within the range of its
    // own loudest band: with a's peak at -10 dB, its floor is -35, so a band at -50 enters as -35.
    for (std::size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        if (a[i] > floorA || b[i] > floorB)
        {
            const auto difference = std::max (a[i], floorA) - std::max (b[i], floorB);
            sum += difference * difference;
            ++bands;
        }

    return bands > 0 ? std::sqrt (sum / bands) : 0.0;
}
} // namespace audiotake
