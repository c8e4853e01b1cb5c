// One audio callback of the standalone player with the synth's processor, at
// 64 samples and 48 kHz (a block lasts 1.33 ms), after a MIDI panic written
// twice in one go: a note-off for every key on all 16 channels, 4096 messages,
// twice the player's MIDI queue, so half of them wait among its kept releases.
// "Quiet" is the same callback with no MIDI, for comparison.
//
// Wall-clock figures are noisy on a shared machine; an instruction count is
// not:
//   valgrind --tool=callgrind --toggle-collect='*measuredCallback*'
//     <build>/benchmarks/midi_benchmark --benchmark_filter=DoublePanic
// (one command line): the instructions counted over the calls of
// measuredCallback that callgrind's output lists.

#include <benchmark/benchmark.h>

#include "FakeAudioDevice.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "standalone_plugin/RealtimeProcessorPlayer.h"
#include "support/TestSandbox.h"

namespace
{
constexpr int blockSize = 64;
constexpr double sampleRate = 48000.0;

/** The synth's processor played by the player on a fake device, one
    callback at a time on the benchmark's thread. */
struct PlayedSynth
{
    PlayedSynth()
    {
        system.announcedBufferSize = blockSize;
        device.open (juce::BigInteger (0), juce::BigInteger (3), sampleRate, blockSize);
        player.audioDeviceAboutToStart (&device);
        player.setProcessor (processor.get());
        output.clear();
        callback(); // the engine knows the thread that renders from here on
    }

    ~PlayedSynth()
    {
        player.audioDeviceStopped();
        player.setProcessor (nullptr);
    }

    void callback()
    {
        player.audioDeviceIOCallbackWithContext (nullptr, 0, output.getArrayOfWritePointers(), 2, blockSize, {});
    }

    void send (const juce::MidiMessage& message) { player.handleIncomingMidiMessage (nullptr, message); }

    std::unique_ptr<AnalogPluginProcessor> processor = createAnalogPluginProcessor();
    testsupport::FakeAudioSystem system;
    testsupport::FakeAudioDevice device { system, "Fake Device" };
    standalone::RealtimeProcessorPlayer player;
    juce::AudioBuffer<float> output { 2, blockSize };
};

PlayedSynth& playedSynth()
{
    static PlayedSynth synth;
    return synth;
}

/** The callback timed; a function of its own so that an instruction count
    can be limited to it. */
[[gnu::noinline]] void measuredCallback (PlayedSynth& synth)
{
    synth.callback();
}

void holdAChord (PlayedSynth& synth)
{
    for (int note = 48; note < 72; note += 3)
        synth.send (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
    synth.callback();
}

void DoublePanic (benchmark::State& state)
{
    auto& synth = playedSynth();

    for (auto _ : state)
    {
        state.PauseTiming();
        holdAChord (synth);
        for (int panic = 0; panic < 2; ++panic)
            for (int channel = 1; channel <= 16; ++channel)
                for (int note = 0; note < 128; ++note)
                    synth.send (juce::MidiMessage::noteOff (channel, note));
        state.ResumeTiming();

        measuredCallback (synth);
    }

    state.counters["dropped"] = synth.player.droppedMidiMessages();
}

void Quiet (benchmark::State& state)
{
    auto& synth = playedSynth();

    for (auto _ : state)
    {
        state.PauseTiming();
        holdAChord (synth);
        state.ResumeTiming();

        measuredCallback (synth);
    }
}

BENCHMARK (DoublePanic)->Unit (benchmark::kMicrosecond);
BENCHMARK (Quiet)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    testsupport::TestSandbox sandbox;
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
