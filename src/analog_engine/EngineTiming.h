#pragma once

/** The engine's clock, named once.

    The engine renders at its own fixed rate, whatever the device's, in blocks
    of a fixed size: note events take effect at block starts, and modulation
    (LFOs, the control-rate envelopes, the pitch envelopes) steps once per
    block. Inside a voice the oscillators and filters run at twice the engine
    rate and are decimated back to it. */
namespace analog::timing
{
inline constexpr float engineRate = 44100.0f;                   ///< Hz
inline constexpr int blockSize = 32;                            ///< samples per engine block
inline constexpr int oversampling = 2;                          ///< voice rate / engine rate
inline constexpr float voiceRate = engineRate * oversampling;   ///< Hz inside a voice
inline constexpr int voiceBlockSize = blockSize * oversampling; ///< samples per block inside a voice
inline constexpr float controlRate = engineRate / blockSize;    ///< modulation steps per second
} // namespace analog::timing
