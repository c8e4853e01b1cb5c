/*
 * Checks Analog through the KREngine interface: the size of the parameter table and its last row,
 * and mapping between normalised and real values. It also checks that indices outside the table
 * are ignored and that reset and a valid sample rate mark changes. It covers the interface's
 * forwarding defaults and the controller amounts too.
 */
#include <gtest/gtest.h>

#include "analog_engine/Analog.h"

#include <cmath>
#include <limits>

TEST (Analog, EnumeratesItsParameterTableThroughTheEngineInterface)
{
    Analog analog;
    KREngine& engine = analog;

    // 165 rows, so valid indices run from 0 to 164.
    EXPECT_EQ (engine.getNumParams(), 165);

    const auto last = engine.getParamByIndex (164);
    EXPECT_STREQ (last.name, "1group_Selection");
    EXPECT_EQ (last.minValue, 1.0f);
    EXPECT_EQ (last.maxValue, 11.0f);
    EXPECT_EQ (last.step, 1.0f);

    // Writing 0.5 normalised stores 17. Reading back normalises the stored 17, giving 16/31 rather
    // than the 0.5 written.
    engine.setParameterUnmapped (AnalogParam::voices, 0.5f);
    EXPECT_EQ (engine.getParamByIndex (AnalogParam::voices).value, 17.0f);
    EXPECT_FLOAT_EQ (engine.getParameterUnmapped (AnalogParam::voices), 16.0f / 31.0f);

    // Index 0 is masterVolume, so a real value written through Analog shows up in the table's
    // first row.
    analog.setParameterValue (AnalogParam::masterVolume, -20.0f);
    EXPECT_EQ (engine.getParamByIndex (0).value, -20.0f);
    EXPECT_FLOAT_EQ (engine.getParameterUnmapped (0), 60.0f / 86.0f);
}

TEST (Analog, IgnoresWritesAndAnswersNeutrallyForIndicesOutsideTheTable)
{
    Analog analog;
    // Indices -1 and 165 lie just outside the table and 1000 far outside; none of these writes may
    // change anything.
    analog.setParameterUnmapped (-1, 0.5f);
    analog.setParameterUnmapped (165, 0.5f);
    analog.setParameterValue (1000, 3.0f);

    EXPECT_EQ (analog.getParameterUnmapped (-1), 0.0f);
    // A row outside the table comes back as an empty Parameter with a null name.
    EXPECT_EQ (analog.getParamByIndex (165).name, nullptr);
    // noneChanged shows that none of the three writes marked a change.
    EXPECT_EQ (analog.getParameterTable().getLastChangedParameter(), AnalogParameterTable::noneChanged);
}

TEST (Analog, ResetAndAValidSampleRateMarkEveryParameterChangedButKeepValues)
{
    Analog analog;
    analog.setParameterUnmapped (AnalogParam::filter1Frequency, 0.25f);
    const float before = analog.getParameterTable().getValue (AnalogParam::filter1Frequency);

    // A reset marks every row as pending, so the next render takes all of them up, while the value
    // written before is kept.
    analog.reset();
    EXPECT_EQ (analog.getParameterTable().getLastChangedParameter(), AnalogParameterTable::severalChanged);
    for (int i = 0; i < AnalogParam::count; ++i)
        EXPECT_TRUE (analog.getParameterTable().isChangePending (i)) << i;
    EXPECT_EQ (analog.getParameterTable().getValue (AnalogParam::filter1Frequency), before);

    Analog fresh;
    // A fresh engine's first valid sample rate marks the rows the same way.
    fresh.setSampleRate (48000.0f);
    EXPECT_EQ (fresh.getParameterTable().getLastChangedParameter(), AnalogParameterTable::severalChanged);
}

TEST (Analog, RefusesASampleRateThatIsNotAPositiveNumber)
{
    for (const float rate : { 0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity() })
    {
        Analog analog;
        // Zero, negative, NaN and infinite rates are each refused, so no row is marked.
        analog.setSampleRate (rate);
        EXPECT_EQ (analog.getParameterTable().getLastChangedParameter(), AnalogParameterTable::noneChanged) << rate;
    }
}

TEST (Analog, InterfaceDefaultsForwardAndListNothing)
{
    // A minimal KREngine that records what reaches its overrides, to show which calls the
    // interface's defaults pass on.
    struct Recorder final : KREngine
    {
        void setSampleRate (float) override {}
        void reset() override { ++resets; }
        void noteOn (char, char, char) override {}
        void noteOff (char, char note) override { lastNoteOff = note; }
        using KREngine::noteOff;
        void setParameterUnmapped (int, float) override {}
        float getParameterUnmapped (int) override { return 0.0f; }
        void process (float*, float*, int n, double bpm, double) override
        {
            samples = n;
            tempo = bpm;
        }
        using KREngine::process;
        KREngineBase::Parameter getParamByIndex (int) const override { return {}; }
        int getNumParams() const override { return 0; }
        juce::StringArray getParamsControlledByButtons() const override { return {}; }
        juce::StringArray getParamsWithTooltipValue() const override { return {}; }
        RadioButtonMap getRadioButtonMap() const override { return {}; }

        int lastNoteOff = -1;
        int resets = 0;
        int samples = 0;
        double tempo = 0.0;
    };

    Recorder recorder;
    KREngine& engine = recorder;

    // The call with a velocity must reach the two-argument override with the same note.
    engine.noteOff (0, 60, 100);
    EXPECT_EQ (recorder.lastNoteOff, 60);

    engine.allSoundOff();
    EXPECT_EQ (recorder.resets, 1) << "an engine without a fade of its own resets";

    float l[4] {}, r[4] {};
    // The six-argument process must reach the five-argument override with the sample count and
    // tempo unchanged.
    engine.process (l, r, 4, 133.0, 0.0, 1);
    EXPECT_EQ (recorder.samples, 4);
    EXPECT_EQ (recorder.tempo, 133.0);

    const Analog analog;
    EXPECT_TRUE (analog.getBlacklistedParams().isEmpty());
    EXPECT_TRUE (analog.getParamsWithFlippedValue().isEmpty());

    juce::String name ("Filter1 Env Attack");
    EXPECT_EQ (Analog().getNameTrimmed (name), "Filter1 Env Attack");
}

TEST (Analog, ControllerAmountsStartAtZeroAndHoldWhatTheProcessorWrites)
{
    Analog analog;
    EXPECT_EQ (analog.getPitchBendSemitones(), 0.0f);
    EXPECT_EQ (analog.getModWheelAmount(), 0.0f);

    analog.setPitchBendSemitones (-2.0f);
    analog.setModWheelAmount (0.5f);
    EXPECT_EQ (analog.getPitchBendSemitones(), -2.0f);
    EXPECT_EQ (analog.getModWheelAmount(), 0.5f);
}
