/*
 * Default bodies for the optional KREngine operations. The longer noteOff and process forms
 * forward to the shorter ones, the list queries return empty lists, allSoundOff resets, and the
 * fade and silence hooks do nothing or report false.
 */
#include "analog_engine/KREngine.h"

void KREngine::noteOff (char channel, char note, char)
{
    noteOff (channel, note);
}

void KREngine::process (float* left, float* right, int numSamples, double bpm, double position, char)
{
    process (left, right, numSamples, bpm, position);
}

juce::StringArray KREngine::getBlacklistedParams() const { return {}; }
juce::StringArray KREngine::getParamsWithFlippedValue() const { return {}; }

juce::String KREngine::getNameTrimmed (juce::String& name)
{
    return name;
}

void KREngine::allSoundOff()
{
    reset();
}

void KREngine::claimRenderThread() noexcept {}

void KREngine::beginFadeOut() noexcept {}

bool KREngine::isFadingOut() const noexcept { return false; }

bool KREngine::isSilent() const noexcept { return false; }
