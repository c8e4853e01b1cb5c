#include "analog_engine/AnalogVoice.h"

#include <algorithm>

AnalogVoice::AnalogVoice() noexcept = default;

void AnalogVoice::setSampleRate (float, int) noexcept {}

void AnalogVoice::reset (char, char, char) noexcept {}

void AnalogVoice::noteOn (char n, char v, char u, char l, NoteQueue* o, unsigned long long t) noexcept
{
    Voice::noteOn (n, v, u, l, o, t);
}

bool AnalogVoice::isFree() const noexcept { return true; }

void AnalogVoice::process (float* left, float* right, const VoiceBlockInputs&) noexcept
{
    std::fill_n (left, 32, 0.0f);
    std::fill_n (right, 32, 0.0f);
}
