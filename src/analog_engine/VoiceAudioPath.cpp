#include "analog_engine/VoiceAudioPath.h"

namespace analog
{
VoiceAudioPath::VoiceAudioPath() noexcept = default;
void VoiceAudioPath::prepare() noexcept {}
void VoiceAudioPath::reset() noexcept {}
void VoiceAudioPath::process (const AnalogParameterTable&, const AnalogParameterTable::ChangeFlags&,
                              const VoiceModulation&, float*, float*, float*, float*) noexcept {}
}
