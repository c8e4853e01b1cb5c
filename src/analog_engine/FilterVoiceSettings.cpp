/*
 * Turns the voice's integer filter mode and drive values into calls on a Filter through the
 * header's tables, and sets up the noise colour filter. A value outside its range leaves the
 * filter as it was.
 */
#include "analog_engine/FilterVoiceSettings.h"

namespace analog
{
void applyFilterModeValue (Filter& filter, int modeValue) noexcept
{
    if (modeValue >= 1 && modeValue <= static_cast<int> (filterModes.size()))
        filter.setMode (filterModes[static_cast<std::size_t> (modeValue - 1)]);
}

void applyFormantBandModeValue (Filter& filter, int modeValue) noexcept
{
    // Value 9 picks entry 2 (bandPass1Plus1) and value 10 picks entry 3 (bandPass2Plus2).
    if (isFormantModeValue (modeValue))
        filter.setMode (filterModes[static_cast<std::size_t> (modeValue - 7)]);
}

void applyFilterDriveValue (Filter& filter, int driveValue) noexcept
{
    if (driveValue >= 1 && driveValue <= static_cast<int> (distK.size()))
    {
        const auto index = static_cast<std::size_t> (driveValue - 1);
        filter.setInputDrive (distK[index], distOffset[index]);
    }
}

void configureNoiseColourFilter (Filter& filter) noexcept
{
    filter.setMode (FilterMode::lowPass1);
    filter.setResonance (0.0f);
    filter.setInputDrive (0.0f, 0.0f);
    filter.clear();
}
}
