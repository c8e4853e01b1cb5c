#include "analog_engine/Osc.h"

#include "analog_engine/OscLoop.h"

#include <bit>
#include <cmath>

namespace analog
{
using namespace oscshape;

void Osc::prepare (const Setup& setup) noexcept
{
    blockSize = setup.blockSize;
    sampleRate = setup.sampleRate;
    noiseScale = setup.noiseScale;
    pulseWidthSmoothing = setup.pulseWidthSmoothing;
}

void Osc::restart() noexcept
{
    auto& random = engineRandom();
    jumpPulseWidth = true;
    phase = 0.0f;
    heldRandom = random.next();
    randomFrom = 0.0f;
    randomTo = bipolar (random.next());
    resetPhasePrevious = resetPhase = 0.0f;
}

//==============================================================================
void Osc::process (const float* syncUntilIn, const float* syncSinceIn, const float* syncFlagIn,
                   float* out,
                   float* syncUntilOut, float* syncSinceOut, float* syncFlagOut) noexcept
{
    if (jumpPulseWidth)
    {
        pulseWidthSmoothed = pulseWidth;
        jumpPulseWidth = false;
    }

    const float* level = levels;
    Settings settings;
    settings.sync = { syncUntilIn, syncSinceIn, syncFlagIn,
                      syncEnabled && syncFlagIn != nullptr,
                      syncEnabled && bandLimited,
                      level[(int) Waveform::pulse] != 0.0f || level[(int) Waveform::triangle] != 0.0f,
                      level[(int) Waveform::saw] != 0.0f || level[(int) Waveform::pulse] != 0.0f
                          || level[(int) Waveform::triangle] != 0.0f };
    settings.samples = blockSize;
    settings.target = frequency / sampleRate;
    settings.glide = 1.0f - 1.0f / (glideTime * sampleRate + 1.0f);
    settings.maxIncrement = maxFrequencyHz / sampleRate;
    settings.pulseWidthTarget = pulseWidth;
    settings.widthSmoothing = pulseWidthSmoothing;
    settings.noiseGain = noiseScaled ? level[(int) Waveform::noise] * noiseScale : level[(int) Waveform::noise];
    settings.anyCorrected = bandLimited
                         && (level[(int) Waveform::sine] != 0.0f || level[(int) Waveform::saw] != 0.0f
                             || level[(int) Waveform::pulse] != 0.0f || level[(int) Waveform::triangle] != 0.0f);
    settings.anyRandom = level[(int) Waveform::noise] != 0.0f || level[(int) Waveform::sampleHold] != 0.0f
                      || level[(int) Waveform::smoothRandom] != 0.0f;
    for (int w = 0; w < numWaveforms; ++w)
        settings.level[w] = level[w];

    Running running { phase, pulseWidthSmoothed, increment, 0.0f, farAway };
    RandomState random { &engineRandom(), heldRandom, randomFrom, randomTo };

    // An increment at its target and a pulse width whose smoothing step leaves
    // it as it is stay so for the whole block: the loops then skip both steps,
    // for the same values.
    // Without glide (glide factor 0) the first step lands on a non-zero target
    // exactly, so the increment is steady from the start.
    const float target = settings.target;
    if (settings.glide == 0.0f && target != 0.0f && std::isfinite (running.increment - target))
        running.increment = target;
    const float width = running.width;
    settings.steadyIncrement = running.increment == target
                            && std::bit_cast<std::uint32_t> (running.increment) == std::bit_cast<std::uint32_t> (target);
    settings.steadyWidth = std::bit_cast<std::uint32_t> (settings.pulseWidthTarget + (width - settings.pulseWidthTarget) * settings.widthSmoothing)
                        == std::bit_cast<std::uint32_t> (width);

    // clang-format off
    switch (const int kind = chooseLoop (settings, out, syncUntilOut, syncSinceOut, syncFlagOut))
    {
        case noiseKind:   renderNoise (settings, running, random, out); break;
        case unheardKind: moveOnUnheard (settings, running); break;
        case generalKind: renderGeneral (settings, running, random, out, syncUntilOut, syncSinceOut, syncFlagOut); break;
        default:          renderPlain (kind, settings, running, out); break;
    }
    // clang-format on

    phase = running.phase;
    pulseWidthSmoothed = running.width;
    increment = running.increment;
    heldRandom = random.held;
    randomFrom = random.from;
    randomTo = random.to;
}

int Osc::chooseLoop (const Settings& settings, const float* out,
                     const float* syncUntilOut, const float* syncSinceOut, const float* syncFlagOut) noexcept
{
    const float* level = settings.level;
    const Block& sync = settings.sync;
    const bool noSyncOut = syncUntilOut == nullptr && syncSinceOut == nullptr && syncFlagOut == nullptr;
    const bool noSyncIn = sync.until == nullptr && sync.since == nullptr && sync.flag == nullptr;

    // Nothing wanted, nothing drawn, nothing restarting it: only the phase
    // and the controls move on.
    if (out == nullptr && noSyncOut && noSyncIn && ! settings.anyRandom)
        return unheardKind;

    // A pure noise source (the voice's noise, no sync either way) needs only
    // its phase kept and one draw per sample.
    if (! sync.restarts && noSyncOut && out != nullptr && level[(int) Waveform::noise] != 0.0f
        && level[(int) Waveform::sampleHold] == 0.0f && level[(int) Waveform::smoothRandom] == 0.0f
        && level[(int) Waveform::sine] == 0.0f && level[(int) Waveform::saw] == 0.0f
        && level[(int) Waveform::pulse] == 0.0f && level[(int) Waveform::triangle] == 0.0f)
        return noiseKind;

    // A plain oscillator: no sync arrays either way, no random waveform,
    // output wanted. Its kind names the one waveform it plays among sine, saw,
    // pulse and triangle, or is `anyShape`.
    if (! noSyncIn || ! noSyncOut || out == nullptr || settings.anyRandom)
        return generalKind;

    int kind = noShape;
    for (int w = 0; w <= static_cast<int> (Waveform::triangle); ++w)
        if (level[w] != 0.0f)
            kind = kind == noShape ? w : anyShape;

    return kind == noShape ? generalKind : kind;
}
}
