#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <bitset>
#include <functional>

namespace testsupport
{
/** A processor that writes down what its host does to it: the order of
    state restore, preparation and processing, the longest block, the
    loudest input, the first MIDI positions it saw, the keys its MIDI left
    held and the last bend, controller values and program change it was
    sent, and blocks it was given after being released. Its state is whatever bytes it was last given
    (initially "default"); it rejects the bytes "reject", and throws
    half-way through the bytes "throw". Its editor, when
    asked for, is resizable within 900 x 520 to 2880 x 1664, like the synth's,
    with a corner resizer of its own when `editorHasCornerResizer` is set. */
class RecordingProcessor final : public juce::AudioProcessor
{
public:
    struct LimitedEditor final : juce::AudioProcessorEditor
    {
        LimitedEditor (juce::AudioProcessor& p, bool withCornerResizer) : AudioProcessorEditor (p)
        {
            setResizeLimits (900, 520, 2880, 1664);
            setResizable (true, withCornerResizer);
            setSize (900, 520);
        }
    };

    /** Stereo out, and `numInputs` channels in when there are any. */
    static BusesProperties busesFor (int numInputs)
    {
        if (numInputs <= 0)
            return BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);

        return BusesProperties()
            .withInput ("Input", juce::AudioChannelSet::canonicalChannelSet (numInputs), true)
            .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }

    explicit RecordingProcessor (int numInputs = 0) : AudioProcessor (busesFor (numInputs)) {}

    const juce::String getName() const override { return "Recording"; }
    void prepareToPlay (double, int) override
    {
        events.add ("prepare");
        released = false;
    }
    void releaseResources() override { released = true; }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        if (events.isEmpty() || events[events.size() - 1] != "process")
            events.add ("process");

        longestBlock = juce::jmax (longestBlock, buffer.getNumSamples());
        loudestGiven = juce::jmax (loudestGiven, buffer.getMagnitude (0, buffer.getNumSamples()));

        if (released)
            ++blocksWhileReleased;

        for (const auto event : midi)
        {
            if (midiEvents < (int) midiPositions.size())
                midiPositions[(size_t) midiEvents++] = event.samplePosition;
            followHeldKeys (event.data, event.numBytes);
            followLatestValues (event.data, event.numBytes);
        }

        for (int ch = 0; ch < getTotalNumInputChannels(); ++ch)
            loudestInput = juce::jmax (loudestInput, buffer.getMagnitude (ch, 0, buffer.getNumSamples()));

        buffer.clear();
    }
    using AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new LimitedEditor (*this, editorHasCornerResizer); }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& dest) override { dest.replaceAll (state.getData(), state.getSize()); }

    void setStateInformation (const void* data, int size) override
    {
        events.add ("setState");

        if (onSetState)
            onSetState();

        const juce::MemoryBlock given (data, (size_t) size);

        if (given.toString() == "throw")
        {
            state = juce::MemoryBlock ("half", 4);
            throw std::runtime_error ("a value out of range");
        }

        if (given.toString() != "reject")
            state = given;
    }

    bool editorHasCornerResizer = false;
    std::function<void()> onSetState;
    juce::StringArray events;
    int longestBlock = 0;
    float loudestInput = 0.0f;
    float loudestGiven = 0.0f; // in any channel of the buffer, inputs or not
    juce::MemoryBlock state { "default", 7 };

    /** Keeps `heldKeys` up to date with one raw MIDI message. */
    void followHeldKeys (const juce::uint8* data, int numBytes)
    {
        if (numBytes != 3)
            return;

        const auto status = data[0] & 0xF0;
        const auto first = (size_t) ((data[0] & 0x0F) * 128);
        if (status == 0x90 && data[2] > 0)
            heldKeys.set (first + data[1]);
        else if (status == 0x80 || status == 0x90)
            heldKeys.reset (first + data[1]);
        else if (status == 0xB0 && (data[1] == 120 || data[1] == 123))
            for (size_t note = 0; note < 128; ++note)
                heldKeys.reset (first + note);
    }

    /** Keeps `lastPitchWheel`, `lastController` and `lastProgram` up to date
        with one raw MIDI message. */
    void followLatestValues (const juce::uint8* data, int numBytes)
    {
        if (numBytes < 2)
            return;

        const auto status = data[0] & 0xF0;
        const auto channel = (size_t) (data[0] & 0x0F);
        if (status == 0xE0 && numBytes == 3)
            lastPitchWheel[channel] = data[1] | (data[2] << 7);
        else if (status == 0xB0 && numBytes == 3)
            lastController[channel][data[1]] = data[2];
        else if (status == 0xC0 && numBytes == 2)
            lastProgram = { (int) channel + 1, data[1] };
    }

    // Written on the audio thread, without allocating.
    std::atomic<bool> released { false };
    std::atomic<int> blocksWhileReleased { 0 };
    std::array<int, 16> midiPositions {};
    int midiEvents = 0;
    std::bitset<16 * 128> heldKeys;                                                      ///< by (channel - 1) * 128 + note
    std::array<int, 16> lastPitchWheel = filled<16> (-1);                                ///< by channel - 1; -1: none came
    std::array<std::array<int, 128>, 16> lastController = filled<16> (filled<128> (-1)); ///< by channel - 1, then number
    std::pair<int, int> lastProgram { 0, -1 };                                           ///< MIDI channel and program; -1: none came

private:
    template <size_t size, typename Value>
    static std::array<Value, size> filled (Value value)
    {
        std::array<Value, size> values;
        values.fill (value);
        return values;
    }
};
}
