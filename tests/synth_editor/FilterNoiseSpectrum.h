#pragma once

#include <vector>

namespace displaytest
{
/** What white noise (oscillator 1's) sounds like through one filter of the
    engine: the filter's path alone, cutoff 1 kHz (the formant modes take
    their vowel's own frequencies, unshifted), no resonance, drive or
    modulation, rendered at 44.1 kHz while a note is held. */
class FilterNoiseSpectrum
{
public:
    /** Filter `filter` (1 or 2) in mode `modeValue`; with `filterOn` false the
        same path with that filter switched off, the noise as it goes in. */
    FilterNoiseSpectrum (int filter, float modeValue, bool filterOn = true);

    /** The mean power per Hann-windowed DFT bin (both channels) of the
        frequencies `fromHz` to `toHz`. */
    double bandPower (double fromHz, double toHz) const;

    /** The power of a third of an octave around `hz`. */
    double powerAround (double hz) const;

private:
    std::vector<float> left, right;
};

/** How many dB per octave filter `filter` in mode `modeValue` falls from
    `nearHz` towards `farHz` (one or more octaves further from its pass band,
    on either side), measured with white noise against the noise that goes in. */
double measuredSlopePerOctave (int filter, float modeValue, double nearHz, double farHz);
} // namespace displaytest
