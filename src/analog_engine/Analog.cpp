#include "analog_engine/Analog.h"

#include "analog_engine/AnalogEditorLists.h"
#include "analog_engine/FastMath.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace
{
/** Note lengths of "LFO1/LFO2 Rate Sync" (minus 1) in quarter notes: for each
    length from 16 quarters down to 1/8 quarter, dotted, straight, triplet.
    The editor labels them 4d, 4, 4t, 2d ... 1/32d, 1/32, 1/32t. */
constexpr std::array<double, 24> lfoSyncQuarters = [] {
    std::array<double, 24> table {};
    double length = 16.0;
    for (std::size_t i = 0; i < table.size(); i += 3, length *= 0.5)
    {
        table[i] = length * 1.5;
        table[i + 1] = length;
        table[i + 2] = length * 2.0 / 3.0;
    }
    return table;
}();

/** A host without a usable tempo (none, zero, negative, not a number) plays at 120. */
double usableTempo (double bpm) noexcept
{
    return std::isfinite (bpm) && bpm > 0.0 ? bpm : 120.0;
}

/** Offsets of a filter's envelope parameters from its "Env Slope". */
namespace EnvOffset
{
constexpr int slope = 0, free = 2, attack = 3, decay = 4, sustain = 5, sustainTime = 6, release = 7, loop = 8;
}
static_assert (AnalogParam::filter1EnvAttack - AnalogParam::filter1EnvSlope == EnvOffset::attack);
static_assert (AnalogParam::filter2EnvLoop - AnalogParam::filter2EnvSlope == EnvOffset::loop);
static_assert (AnalogParam::filter1EnvFree - AnalogParam::filter1EnvSlope == EnvOffset::free);
static_assert (AnalogParam::filter2EnvFree - AnalogParam::filter2EnvSlope == EnvOffset::free);
}

Analog::Analog()
{
    std::array<Voice*, numVoices> list {};
    for (std::size_t i = 0; i < voices.size(); ++i)
    {
        voices[i].setParameterTable (&parameters);
        list[i] = &voices[i];
    }

    voiceAllocator.setVoices (list.data(), numVoices);
}

//==============================================================================
void Analog::setSampleRate (float deviceRate)
{
    if (! std::isfinite (deviceRate) || deviceRate <= 0.0f)
        return;

    // About 50 ms time constant for the master gain at any device rate.
    masterGainCoefficient = (0.05f * deviceRate) / (1.0f + 0.05f * deviceRate);

    for (auto* lfo : { &lfo1, &lfo2 })
    {
        // Pure phase clocks stepped once per engine block: the voices compute
        // their own waveforms from the phase (or run their own when retriggered).
        lfo->prepare (analog::Osc::controlRate);
        lfo->setIncrement (0.0f);
        lfo->setGlideTime (0.0f);
        for (int w = 0; w < analog::Osc::numWaveforms; ++w)
            lfo->setLevel (static_cast<analog::Osc::Waveform> (w), 0.0f);
        lfo->setSyncEnabled (false);
        lfo->setBandLimited (false);
        lfo->setSyncPhase (0.0f);
    }

    sharedFilterEnv1.prepare (analog::Env::controlRate);
    sharedFilterEnv2.prepare (analog::Env::controlRate);

    for (auto& voice : voices)
        voice.setSampleRate();

    outputCapacity = static_cast<int> (static_cast<float> (engineBlockSize) * (deviceRate / engineRate)) + 2;
    try
    {
        outputLeft.resize (static_cast<std::size_t> (outputCapacity));
        outputRight.resize (static_cast<std::size_t> (outputCapacity));
    }
    catch (const std::bad_alloc&)
    {
        // process() renders silence until a later setSampleRate succeeds.
        outputLeft = {};
        outputRight = {};
    }

    resampleRatio = deviceRate > engineRate ? deviceRate / engineRate
                  : deviceRate < engineRate ? -engineRate / deviceRate
                                            : 1.0f;
    if (resampleRatio != 1.0f)
    {
        outputResamplerLeft.setup (resampleRatio);
        outputResamplerRight.setup (resampleRatio);
    }

    // Nothing renders now, so this thread may act as the consumer: commands
    // sent before preparing are dropped with everything else. The thread that
    // renders next makes itself known again.
    commands.drain ([] (const EngineCommandQueue::Command&) {});
    renderThread.store (nullptr, std::memory_order_relaxed);
    resetNow();
}

void Analog::reset()
{
    parameters.markAllChanged();
    commands.send ({ EngineCommandQueue::Type::reset, 0, 0 });
}

void Analog::claimRenderThread() noexcept
{
    renderThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    applyCommands();
}

bool Analog::isRenderThread() const noexcept
{
    return juce::Thread::getCurrentThreadId() == renderThread.load (std::memory_order_relaxed);
}

void Analog::noteOn (char, char note, char velocity)
{
    if (! isRenderThread())
    {
        commands.send ({ EngineCommandQueue::Type::noteOn, static_cast<std::int8_t> (note), static_cast<std::int8_t> (velocity) });
        return;
    }

    // Between two renders, on the render's own thread: straight into the
    // note queue, after what other threads sent before. The queue keeps one
    // event per key, so no burst of notes can overflow it.
    applyCommands();
    noteQueue.noteOn (note, velocity);
}

void Analog::noteOff (char, char note)
{
    if (! isRenderThread())
    {
        commands.send ({ EngineCommandQueue::Type::noteOff, static_cast<std::int8_t> (note), 0 });
        return;
    }

    applyCommands();
    noteQueue.noteOff (note);
}

void Analog::allSoundOff()
{
    if (! isRenderThread())
    {
        commands.send ({ EngineCommandQueue::Type::allSoundOff, 0, 0 });
        return;
    }

    applyCommands();
    silenceNow();
}

void Analog::beginFadeOut() noexcept
{
    allSoundOff();
}

bool Analog::isFadingOut() const noexcept
{
    return std::any_of (voices.begin(), voices.end(), [] (const AnalogVoice& voice) { return voice.isFadingToSilence(); });
}

bool Analog::isSilent() const noexcept
{
    return noteQueue.getCount() == 0 && noteQueue.getHeldKeyCount() == 0
        && std::all_of (voices.begin(), voices.end(), [] (const AnalogVoice& voice) { return voice.isFree(); });
}

void Analog::applyCommands() noexcept
{
    // Consecutive resets (pushed side by side by racing callers) are done
    // once: a reset is carried out only before the next command, or at the end.
    bool resetPending = false;

    commands.drain ([this, &resetPending] (const EngineCommandQueue::Command& c) {
        if (c.type == EngineCommandQueue::Type::reset)
        {
            resetPending = true;
            return;
        }

        if (std::exchange (resetPending, false))
            resetNow();

        // clang-format off
        switch (c.type)
        {
            case EngineCommandQueue::Type::noteOn:      noteQueue.noteOn (c.note, c.velocity); break;
            case EngineCommandQueue::Type::noteOff:     noteQueue.noteOff (c.note); break;
            case EngineCommandQueue::Type::allSoundOff: silenceNow(); break;
            case EngineCommandQueue::Type::reset:       break;
        }
        // clang-format on
    });

    if (resetPending)
        resetNow();
}

void Analog::silenceNow() noexcept
{
    // Every key goes up, so the allocator lets go of every held note at the
    // next block (handing none of them a voice; a note pressed just before
    // does not start), and every sounding voice fades out over a few
    // milliseconds instead of stopping dead. Notes that follow start at once,
    // on free voices or on fading ones.
    noteQueue.releaseAllNow();

    for (auto& voice : voices)
        voice.silence();
}

void Analog::resetNow() noexcept
{
    noteQueue.clear();
    voiceAllocator.reset();

    lfo1.restart();
    lfo2.restart();
    sharedFilterEnv1.returnToIdle();
    sharedFilterEnv2.returnToIdle();

    for (auto& voice : voices)
        voice.reset (1, 1, 1);

    parameters.markAllChanged();

    // The gain glides from here to the master volume's target.
    masterGainSmoothed = parameters.getNormalisedValue (AnalogParam::masterVolume);

    outputAvailable = 0;
    outputReadPosition = 0;
    outputResamplerLeft.reset();
    outputResamplerRight.reset();
}

//==============================================================================
void Analog::process (float* left, float* right, int numSamples, double bpm, double)
{
    // Denormal numbers in the filters' and envelopes' decaying tails cost many
    // times a normal number: flushed to zero here, whoever calls (the
    // processor, a test, the benchmark), so all of them render alike.
    const juce::ScopedNoDenormals noDenormals;
    numSamples = std::max (numSamples, 0);

    if (! hasOutputBuffers())
    {
        std::fill_n (left, numSamples, 0.0f);
        std::fill_n (right, numSamples, 0.0f);
        return;
    }

    claimRenderThread();

    int written = std::min (numSamples, outputAvailable - outputReadPosition);
    std::copy_n (outputLeft.data() + outputReadPosition, written, left);
    std::copy_n (outputRight.data() + outputReadPosition, written, right);
    outputReadPosition += written;

    deriveEngineSettings (bpm);

    while (written < numSamples)
    {
        renderEngineBlock();

        const int m = std::min (numSamples - written, outputAvailable);
        std::copy_n (outputLeft.data(), m, left + written);
        std::copy_n (outputRight.data(), m, right + written);
        outputReadPosition = m;
        written += m;
    }

    applyMasterGain (left, right, numSamples);
}

void Analog::deriveEngineSettings (double bpm) noexcept
{
    const int polyphony = static_cast<int> (value (AnalogParam::voices));
    const int requestedUnison = isOn (AnalogParam::unisonEnabled) ? static_cast<int> (value (AnalogParam::unisonVoices)) : 1;
    voiceAllocator.setPolyphony (polyphony);
    voiceAllocator.setLayerPolyphony (polyphony);
    voiceAllocator.setUnisonVoices (std::min (requestedUnison, polyphony));
    voiceAllocator.setPriority (VoiceAllocator::priorityFromParameter (static_cast<int> (value (AnalogParam::voicePriority))));

    const double secondsPerQuarter = 60.0 / usableTempo (bpm);
    const auto lfoRate = [&] (int sync, int rateSync, int rateFree) {
        if (! isOn (sync))
            return value (rateFree);

        const auto entry = std::clamp (static_cast<int> (value (rateSync) - 1.0f), 0, static_cast<int> (lfoSyncQuarters.size()) - 1);
        return static_cast<float> (1.0 / (secondsPerQuarter * lfoSyncQuarters[static_cast<std::size_t> (entry)]));
    };
    lfo1Rate = lfoRate (AnalogParam::lfo1Sync, AnalogParam::lfo1RateSync, AnalogParam::lfo1RateFree);
    lfo2Rate = lfoRate (AnalogParam::lfo2Sync, AnalogParam::lfo2RateSync, AnalogParam::lfo2RateFree);
    lfo1.setFrequency (lfo1Rate);
    lfo2.setFrequency (lfo2Rate);

    deriveSharedEnvelope (sharedFilterEnv1, AnalogParam::filter1EnvSlope);
    deriveSharedEnvelope (sharedFilterEnv2, AnalogParam::filter2EnvSlope);

    // Amplifier legato only makes sense when one note holds every voice it may use.
    const bool monophonic = requestedUnison >= polyphony;
    const bool amp1Legato = monophonic && isOn (AnalogParam::amp1Legato);
    const bool amp2Legato = monophonic && isOn (AnalogParam::amp2Legato);
    for (auto& voice : voices)
        voice.setAmpLegato (amp1Legato, amp2Legato);
}

void Analog::deriveSharedEnvelope (analog::Env& env, int first) noexcept
{
    const float curve = isOn (first + EnvOffset::slope) ? 0.2f : 0.5f;
    env.setAttackCurve (curve);
    env.setDecayCurve (curve);
    env.setSustainCurve (curve);
    env.setReleaseCurve (curve);
    env.setAttackTime (value (first + EnvOffset::attack) * 0.001f);
    env.setDecayTime (value (first + EnvOffset::decay) * 0.001f);
    env.setSustainLevel (value (first + EnvOffset::sustain));

    const float sustainTime = value (first + EnvOffset::sustainTime);
    env.setSustainTime (isOn (first + EnvOffset::free) ? 0.0f
                        : sustainTime < 1000.0f        ? sustainTime
                                                       : analog::Env::holdForever);
    env.setReleaseTime (value (first + EnvOffset::release) * 0.001f);
    env.setLoopMode (static_cast<int> (value (first + EnvOffset::loop)) - 1);

    // Engine-wide: open while any key is held.
    env.setGate (noteQueue.getHeldKeyCount() != 0);
}

void Analog::renderEngineBlock() noexcept
{
    applyCommands();

    mixLeft.fill (0.0f);
    mixRight.fill (0.0f);

    voiceAllocator.process (noteQueue);
    noteQueue.clearEvents();

    float lfoSample = 0.0f;
    if (isOn (AnalogParam::lfo1Enabled))
        lfo1.process (nullptr, nullptr, nullptr, &lfoSample, nullptr, nullptr, nullptr);
    if (isOn (AnalogParam::lfo2Enabled))
        lfo2.process (nullptr, nullptr, nullptr, &lfoSample, nullptr, nullptr, nullptr);

    float sharedEnv1 = 0.0f, sharedEnv2 = 0.0f;
    sharedFilterEnv1.process (&sharedEnv1);
    sharedFilterEnv2.process (&sharedEnv2);

    // Each block sees every parameter change since the previous block exactly once.
    parameters.takeChanges (blockChanges);

    VoiceBlockInputs inputs;
    inputs.changed = &blockChanges;
    inputs.lfo1Rate = lfo1Rate;
    inputs.lfo2Rate = lfo2Rate;
    inputs.lfo1Phase = lfo1.getPhase();
    inputs.lfo2Phase = lfo2.getPhase();
    inputs.sharedFilterEnv1 = sharedEnv1;
    inputs.sharedFilterEnv2 = sharedEnv2;
    inputs.pitchBendSemitones = pitchBendSemitones.load (std::memory_order_relaxed);
    inputs.modWheelAmount = modWheelAmount.load (std::memory_order_relaxed);

    renderVoices (inputs);
    convertToDeviceRate();
    ++engineBlocks;
}

void Analog::renderVoices (const VoiceBlockInputs& inputs) noexcept
{
    // The sounding voices in groups of eight, stage by stage, so that the same
    // filter (and decimator) of the eight runs side by side (see FilterLanes). Voices begin
    // their blocks and are mixed in voice order, as one by one.
    constexpr std::size_t groupSize = analog::Filter::maxGroupSize;
    constexpr int oversampledBlock = analog::VoiceAudioPath::oversampledBlock;
    std::array<AnalogVoice*, groupSize> group {};
    analog::FilterLanes lanes;
    analog::DecimatorLanes decimators;

    for (std::size_t next = 0; next < voices.size();)
    {
        std::size_t count = 0;
        for (; next < voices.size() && count < groupSize; ++next)
            if (! voices[next].isFree())
                group[count++] = &voices[next];

        for (std::size_t k = 0; k < count; ++k)
            group[k]->beginBlock (inputs, lanes);
        lanes.run (oversampledBlock);

        for (std::size_t k = 0; k < count; ++k)
            group[k]->routeToFilter1 (lanes);
        lanes.run (oversampledBlock);

        for (std::size_t k = 0; k < count; ++k)
            group[k]->feedFilter2 (lanes);
        lanes.run (oversampledBlock);

        for (std::size_t k = 0; k < count; ++k)
            group[k]->decimate (decimators);
        decimators.run (oversampledBlock);

        for (std::size_t k = 0; k < count; ++k)
        {
            group[k]->endBlock (voiceLeft.data(), voiceRight.data());
            for (int i = 0; i < engineBlockSize; ++i)
            {
                mixLeft[static_cast<std::size_t> (i)] += voiceLeft[static_cast<std::size_t> (i)];
                mixRight[static_cast<std::size_t> (i)] += voiceRight[static_cast<std::size_t> (i)];
            }
        }
    }
}

void Analog::convertToDeviceRate() noexcept
{
    if (resampleRatio == 1.0f)
    {
        std::copy (mixLeft.begin(), mixLeft.end(), outputLeft.begin());
        std::copy (mixRight.begin(), mixRight.end(), outputRight.begin());
        outputAvailable = engineBlockSize;
        return;
    }

    // The capacity holds a block's worth at the device rate with room to spare,
    // so both channels always consume the whole block and produce the same count.
    int consumed = engineBlockSize;
    int produced = outputCapacity;
    analog::ResamplerIIR::processPair (outputResamplerLeft, outputResamplerRight, mixLeft.data(), mixRight.data(),
                                       outputLeft.data(), outputRight.data(), &consumed, &produced);
    jassert (consumed == engineBlockSize);

    outputAvailable = produced;
}

void Analog::applyMasterGain (float* left, float* right, int numSamples) noexcept
{
    const float volume = value (AnalogParam::masterVolume);
    const float target = volume <= -80.0f ? 0.0f : analog::dbToGain (volume);

    for (int i = 0; i < numSamples; ++i)
    {
        masterGainSmoothed = (masterGainSmoothed - target) * masterGainCoefficient + target;
        left[i] *= masterGainSmoothed;
        right[i] *= masterGainSmoothed;
    }
}

//==============================================================================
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

// clang-format off
juce::StringArray Analog::getParamsControlledByButtons() const { return AnalogEditorLists::paramsControlledByButtons(); }
juce::StringArray Analog::getParamsWithTooltipValue() const    { return AnalogEditorLists::paramsWithTooltipValue(); }
KREngine::RadioButtonMap Analog::getRadioButtonMap() const     { return AnalogEditorLists::radioButtonMap(); }
// clang-format on
