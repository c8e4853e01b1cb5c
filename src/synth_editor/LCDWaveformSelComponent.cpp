#include "synth_editor/LCDWaveformSelComponent.h"

#include "analog_engine/FastMath.h"

LCDWaveformSelComponent::LCDWaveformSelComponent (const juce::String& name) : LCDDisplayChildComp (name)
{
    // The noise values come from the engine's generator rule and seed, but
    // from a generator of the picture's own: the engine's generator belongs to
    // the audio thread. Every picture therefore shows the same noise.
    analog::RandomGenerator random;

    for (auto* table : { &waveform.noiseSteps, &waveform.noiseRamp })
    {
        table->reserve (noiseTableSize);
        for (int i = 0; i < noiseTableSize; ++i)
            table->push_back (random.nextBipolar());
    }

    addAndMakeVisible (waveform);
}
