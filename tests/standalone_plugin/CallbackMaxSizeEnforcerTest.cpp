/*
 * Checks that the enforcer sits between a fake device and a recording callback, cuts each device
 * block into consecutive pieces no longer than the announced buffer size, and passes start and
 * stop through. The recorder stores each piece's length, its channel counts and how far each
 * channel pointer lies from the device's buffers. From those offsets the test sees that the pieces
 * follow one another without gaps or overlap. The table-driven test walks every split case; the
 * second test checks that channel counts arrive as delivered, down to zero inputs with a null
 * array.
 */
#include <gtest/gtest.h>

#include "FakeAudioDevice.h"
#include "standalone_plugin/CallbackMaxSizeEnforcer.h"

#include <vector>

namespace
{
/** Remembers every piece it is handed: its length, channel counts and the
    offset of each channel pointer from the device's buffers. */
struct PieceRecorder final : juce::AudioIODeviceCallback
{
    struct Piece
    {
        int length, numIns, numOuts;
        std::vector<std::ptrdiff_t> inputOffsets, outputOffsets;
    };

    // Both must point at the arrays handed to the enforcer before it is called, since offsets are
    // taken by subtracting them. A piece starting 512 samples into the block then reads 512 on
    // every channel.
    const float* const* deviceInputs = nullptr;
    float* const* deviceOutputs = nullptr;
    std::vector<Piece> pieces;
    int starts = 0, stops = 0;

    void audioDeviceIOCallbackWithContext (const float* const* ins, int numIns, float* const* outs, int numOuts,
                                           int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        Piece piece { numSamples, numIns, numOuts, {}, {} };

        // With zero inputs and a null array the loop never runs, so neither pointer array is read.
        for (int k = 0; k < numIns; ++k)
            piece.inputOffsets.push_back (ins[k] - deviceInputs[k]);

        for (int k = 0; k < numOuts; ++k)
            piece.outputOffsets.push_back (outs[k] - deviceOutputs[k]);

        pieces.push_back (piece);
    }

    void audioDeviceAboutToStart (juce::AudioIODevice*) override { ++starts; }
    void audioDeviceStopped() override { ++stops; }
};

struct SplitCase
{
    const char* name;
    int announced;
    int delivered;
    std::vector<int> expectedLengths;
};

// Worked splits: 64 over 200 samples gives 64+64+64=192 and a last piece of 8. An announced size
// of 0 leaves the block whole. A block of 0 samples yields no call at all.
const SplitCase splitCases[] = {
    { "announced 512, delivered 1000: two pieces", 512, 1000, { 512, 488 } },
    { "exactly the announced size: one piece", 512, 512, { 512 } },
    { "no samples: no call", 512, 0, {} },
    { "announced 0: passed on whole", 0, 700, { 700 } },
    { "announced 64, delivered 200", 64, 200, { 64, 64, 64, 8 } },
};
}

TEST (CallbackMaxSizeEnforcer, SplitsEveryDeviceBlockIntoPiecesNoLongerThanTheAnnouncedSize)
{
    for (const auto& c : splitCases)
    {
        SCOPED_TRACE (c.name);

        testsupport::FakeAudioSystem system;
        system.announcedBufferSize = c.announced;
        testsupport::FakeAudioDevice device (system, "Fake Device");
        // Bits 0 and 1 are set, so two channels in and two out.
        device.open (juce::BigInteger (3), juce::BigInteger (3), 44100.0, c.announced);

        PieceRecorder recorder;
        standalone::CallbackMaxSizeEnforcer enforcer (recorder);
        device.start (&enforcer);
        EXPECT_EQ (recorder.starts, 1);

        // At least one sample, so the 0-sample case still gets valid channel pointers.
        juce::AudioBuffer<float> input (2, juce::jmax (1, c.delivered)), output (2, juce::jmax (1, c.delivered));
        recorder.deviceInputs = input.getArrayOfReadPointers();
        recorder.deviceOutputs = output.getArrayOfWritePointers();
        enforcer.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2,
                                                   output.getArrayOfWritePointers(), 2, c.delivered, {});

        ASSERT_EQ (recorder.pieces.size(), c.expectedLengths.size());

        // Running sum of earlier piece lengths, which is where each piece must start: 0 then 512
        // for the 1000-sample case.
        std::ptrdiff_t position = 0;

        for (size_t i = 0; i < recorder.pieces.size(); ++i)
        {
            const auto& piece = recorder.pieces[i];
            EXPECT_EQ (piece.length, c.expectedLengths[i]);
            EXPECT_EQ (piece.numIns, 2);
            EXPECT_EQ (piece.numOuts, 2);
            EXPECT_EQ (piece.inputOffsets, std::vector<std::ptrdiff_t> (2, position));
            EXPECT_EQ (piece.outputOffsets, std::vector<std::ptrdiff_t> (2, position));
            position += piece.length;
        }

        device.stop();
        EXPECT_EQ (recorder.stops, 1);
    }
}

TEST (CallbackMaxSizeEnforcer, NeverPassesMoreChannelsThanTheCallbackActuallyHas)
{
    testsupport::FakeAudioSystem system;
    testsupport::FakeAudioDevice device (system, "Fake Device");
    device.open (juce::BigInteger (3), juce::BigInteger (3), 44100.0, 512);

    PieceRecorder recorder;
    standalone::CallbackMaxSizeEnforcer enforcer (recorder);
    device.start (&enforcer);

    juce::AudioBuffer<float> input (1, 256), output (1, 256);
    recorder.deviceInputs = input.getArrayOfReadPointers();
    recorder.deviceOutputs = output.getArrayOfWritePointers();
    enforcer.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 1,
                                               output.getArrayOfWritePointers(), 1, 256, {});
    // No inputs at all: the recorder must see 0 inputs, not a count carried over from the earlier
    // call.
    enforcer.audioDeviceIOCallbackWithContext (nullptr, 0, output.getArrayOfWritePointers(), 1, 256, {});

    ASSERT_EQ (recorder.pieces.size(), 2u);
    EXPECT_EQ (recorder.pieces[0].numIns, 1);
    EXPECT_EQ (recorder.pieces[0].numOuts, 1);
    EXPECT_EQ (recorder.pieces[1].numIns, 0);
    device.stop();
}
