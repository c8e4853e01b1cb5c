#include "analog_engine/Analog.h"

#include "analog_engine/AnalogEditorLists.h"

#include <algorithm>
#include <cmath>

void Analog::setSampleRate (float deviceRate)
{
    if (! std::isfinite (deviceRate) || deviceRate <= 0.0f)
        return;

    reset();
}

void Analog::reset()
{
    parameters.markAllChanged();
}

void Analog::noteOn (char, char, char)
{
}

void Analog::noteOff (char, char)
{
}

void Analog::process (float* left, float* right, int numSamples, double, double)
{
    if (numSamples <= 0)
        return;

    std::fill_n (left, numSamples, 0.0f);
    std::fill_n (right, numSamples, 0.0f);
}

void Analog::setParameterUnmapped (int index, float normalised)
{
    parameters.setNormalisedValue (index, normalised);
}

float Analog::getParameterUnmapped (int index)
{
    return AnalogParameterTable::isValidIndex (index) ? parameters.getNormalisedValue (index) : 0.0f;
}

void Analog::setParameterValue (int index, float value)
{
    parameters.setValue (index, value);
}

KREngineBase::Parameter Analog::getParamByIndex (int index) const
{
    return AnalogParameterTable::isValidIndex (index) ? parameters.getParameter (index) : KREngineBase::Parameter {};
}

juce::StringArray Analog::getParamsControlledByButtons() const { return AnalogEditorLists::paramsControlledByButtons(); }
juce::StringArray Analog::getParamsWithTooltipValue() const    { return AnalogEditorLists::paramsWithTooltipValue(); }
KREngine::RadioButtonMap Analog::getRadioButtonMap() const     { return AnalogEditorLists::radioButtonMap(); }
