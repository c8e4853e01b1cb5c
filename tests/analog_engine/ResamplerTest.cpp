#include <gtest/gtest.h>

#include "analog_engine/ResamplerIIR.h"
#include "analog_engine/ResamplerIIRInt.h"

#include <cmath>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <complex>
#include <vector>

using namespace analog;

namespace
{
std::vector<float> sine (double hz, double rate, int count, float amplitude = 0.5f)
{
    std::vector<float> s (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
        s[size_t (i)] = amplitude * static_cast<float> (std::sin (2.0 * M_PI * hz * i / rate));
    return s;
}

/** Least-squares fit of a sine of known frequency (and a DC term) to
    y[from..]: returns the amplitude and the RMS of what the fit leaves over. */
struct SineFit
{
    double amplitude, residualRms;
};

SineFit fitSine (const std::vector<float>& y, double hz, double rate, size_t from)
{
    double ss = 0, sc = 0, cc = 0, s1 = 0, c1 = 0, n = 0, ys = 0, yc = 0, y1 = 0;
    for (size_t i = from; i < y.size(); ++i)
    {
        const double s = std::sin (2.0 * M_PI * hz * double (i) / rate), c = std::cos (2.0 * M_PI * hz * double (i) / rate);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        s1 += s;
        c1 += c;
        n += 1;
        ys += y[i] * s;
        yc += y[i] * c;
        y1 += y[i];
    }

    // Solve the 3x3 normal equations by Cramer's rule.
    const double m[3][3] { { ss, sc, s1 }, { sc, cc, c1 }, { s1, c1, n } };
    const double v[3] { ys, yc, y1 };
    const auto det = [] (const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
             + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    double x[3];
    for (int k = 0; k < 3; ++k)
    {
        double a[3][3];
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                a[r][col] = col == k ? v[r] : m[r][col];
        x[k] = det (a) / det (m);
    }

    double residual = 0;
    for (size_t i = from; i < y.size(); ++i)
    {
        const double fitted = x[0] * std::sin (2.0 * M_PI * hz * double (i) / rate)
                            + x[1] * std::cos (2.0 * M_PI * hz * double (i) / rate) + x[2];
        const double e = y[i] - fitted;
        residual += e * e;
    }

    return { std::hypot (x[0], x[1]), std::sqrt (residual / n) };
}

/** Response of a biquad cascade at a frequency in radians per sample. */
double cascadeGainDb (const ResamplerIIR& r, double omega)
{
    const auto z1 = std::polar (1.0, -omega);
    std::complex<double> h = 1.0;
    for (int k = 0; k < r.getSectionCount(); ++k)
    {
        const auto& s = r.getSection (k);
        h *= (double (s.b0) + double (s.b1) * z1 + double (s.b0) * z1 * z1) / (1.0 - double (s.c1) * z1 - double (s.c2) * z1 * z1);
    }
    return 20.0 * std::log10 (std::abs (h));
}

/** Runs `input` through a fresh converter in calls of the given input sizes,
    asking for at most `outLimit` outputs per call and re-offering unconsumed
    inputs, as the engine does with its 32-sample blocks. */
std::vector<float> convert (float ratio, const std::vector<float>& input, const std::vector<int>& sizes, int outLimit)
{
    ResamplerIIR resampler;
    resampler.setup (ratio, 0);
    resampler.reset();

    std::vector<float> output;
    std::vector<float> chunk (static_cast<size_t> (outLimit));
    size_t read = 0;
    for (size_t call = 0; read < input.size(); ++call)
    {
        int inCount = std::min (sizes[call % sizes.size()], static_cast<int> (input.size() - read));
        int outCount = outLimit;
        resampler.process (input.data() + read, chunk.data(), &inCount, &outCount);
        read += size_t (inCount);
        output.insert (output.end(), chunk.begin(), chunk.begin() + outCount);
    }
    return output;
}
}

TEST (ResamplerIIR, DesignForRatioTwoIsTheVoiceDecimatorsTable)
{
    ResamplerIIR resampler;
    resampler.setup (2.0f, 0);
    ASSERT_EQ (resampler.getSectionCount(), 6);

    for (int k = 0; k < 6; ++k)
    {
        const auto& designed = resampler.getSection (k);
        const auto& stored = decimateBy2Sections[size_t (k)];
        EXPECT_NEAR (designed.b0, stored.b0, 2.0e-6f) << k;
        EXPECT_NEAR (designed.b1, stored.b1, 2.0e-6f) << k;
        EXPECT_NEAR (designed.c1, stored.c1, 2.0e-6f) << k;
        EXPECT_NEAR (designed.c2, stored.c2, 2.0e-6f) << k;
    }
}

TEST (ResamplerIIR, DesignIsFlatAndReachesMinus30dBAtTheLowerNyquistForEveryRatio)
{
    for (float ratio : { 48000.0f / 44100.0f, 96000.0f / 44100.0f, 192000.0f / 44100.0f, -2.0f, -44100.0f / 32000.0f })
    {
        ResamplerIIR resampler;
        resampler.setup (ratio, 0);
        const double lowerNyquist = M_PI / std::abs (double (ratio)); // radians per sample at the higher rate

        EXPECT_NEAR (cascadeGainDb (resampler, 0.0), 0.0, 0.01) << ratio;
        EXPECT_NEAR (cascadeGainDb (resampler, 0.6 * lowerNyquist), 0.0, 0.01) << ratio;
        EXPECT_NEAR (cascadeGainDb (resampler, lowerNyquist), -30.0, 0.2) << ratio;
        EXPECT_LT (cascadeGainDb (resampler, std::min (1.4 * lowerNyquist, M_PI)), -95.0) << ratio; // stop-band floor
    }
}

TEST (ResamplerIIRInt, DecimatorKeepsThePassBandAndRemovesWhatWouldFoldBack)
{
    // clang-format off
    struct Case { double hz; double expectedDb; double tolerance; };
    const Case cases[] {
        { 1000.0, 0.0, 0.01 }, { 15000.0, 0.0, 0.01 }, { 19230.0, -3.0, 0.2 },
        { 26000.0, -100.0, 0.0 }, { 30000.0, -100.0, 0.0 },   // 0 tolerance: "at least 100 dB down"
    };
    // clang-format on

    for (const auto& c : cases)
    {
        ResamplerIIRInt decimator;
        auto signal = sine (c.hz, 88200.0, 8192);
        std::vector<float> out (4096);
        for (size_t i = 0; i < signal.size(); i += 64)
            decimator.process (signal.data() + i, out.data() + i / 2, 64);

        // The decimated sine appears at hz, or folded to 44100 - hz.
        const double folded = c.hz < 22050.0 ? c.hz : 44100.0 - c.hz;
        const double gainDb = 20.0 * std::log10 (fitSine (out, folded, 44100.0, 1024).amplitude / 0.5);

        if (c.tolerance == 0.0)
            EXPECT_LT (gainDb, c.expectedDb) << c.hz;
        else
            EXPECT_NEAR (gainDb, c.expectedDb, c.tolerance) << c.hz;
    }
}

TEST (ResamplerIIRInt, DecimatesInPlaceAndResetsItsState)
{
    ResamplerIIRInt decimator;
    std::vector<float> buffer (64, 1.0f);
    decimator.process (buffer.data(), buffer.data(), 64);
    EXPECT_NE (buffer[31], 0.0f);

    decimator.reset();
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    decimator.process (buffer.data(), buffer.data(), 64);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (buffer[size_t (i)], 0.0f);
}

TEST (ResamplerIIRInt, DecimatorsRunSideBySideGiveTheSameSamplesAsRunAlone)
{
    // Eleven decimators, as the voices queue them, and one interpolator among
    // them, which runs on its own: three side by side before it, eight (two
    // vectors) after it. The first decimates in place. Each starts at rest
    // and is fed silence at first for a while of its own (+0, which a
    // decimator at rest lets pass without a lane, or -0, which it runs), then
    // a tone, then silence again while its state still rings.
    constexpr int count = 12, block = 64, interpolator = 3;
    std::vector<ResamplerIIRInt> grouped (count), alone (count);
    for (auto* r : { &grouped[interpolator], &alone[interpolator] })
        r->setup (2, 1.0f, decimateBy2Sections.data(), static_cast<int> (decimateBy2Sections.size()));

    std::vector<std::vector<float>> in (count, std::vector<float> (block));
    std::vector<std::vector<float>> outGrouped (count, std::vector<float> (2 * block)), outAlone = outGrouped;

    for (int b = 0; b < 50; ++b)
    {
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < block; ++i)
            {
                const bool sounds = b >= k && b < 30 + k;
                const float silence = k % 4 == 1 ? -0.0f : 0.0f;
                in[size_t (k)][size_t (i)] = sounds ? static_cast<float> (std::sin (0.01 * (k + 1) * (b * block + i))) : silence;
            }

        DecimatorLanes lanes;
        for (size_t k = 0; k < count; ++k)
        {
            alone[k].process (in[k].data(), outAlone[k].data(), block);
            std::fill (outGrouped[k].begin(), outGrouped[k].end(), 1.0f);
            if (k == 0)
                std::copy (in[0].begin(), in[0].end(), outGrouped[0].begin());

            lanes.add (grouped[k], k == 0 ? outGrouped[0].data() : in[k].data(), outGrouped[k].data(), block);
        }
        lanes.run (block);

        for (size_t k = 0; k < count; ++k)
        {
            const size_t produced = k == interpolator ? 2 * block : block / 2;
            for (size_t i = 0; i < produced; ++i)
                ASSERT_EQ (std::bit_cast<std::uint32_t> (outAlone[k][i]), std::bit_cast<std::uint32_t> (outGrouped[k][i]))
                    << "resampler " << k << " block " << b << " sample " << i;
        }
    }
}

TEST (ResamplerIIR, SilenceBeforeAndAfterASoundConvertsAsOneStream)
{
    // Calls that hold only zeros while the converter rests take a short cut;
    // one call over the whole input never does.
    auto input = std::vector<float> (700, 0.0f);
    const auto tone = sine (1000.0, 44100.0, 1000);
    input.insert (input.end(), tone.begin(), tone.end());
    input.resize (input.size() + 700, 0.0f);

    for (double deviceRate : { 48000.0, 96000.0, 32000.0 })
    {
        SCOPED_TRACE (deviceRate);
        const float ratio = deviceRate > 44100.0 ? static_cast<float> (deviceRate / 44100.0)
                                                 : static_cast<float> (-44100.0 / deviceRate);
        const int capacity = static_cast<int> (32.0f * static_cast<float> (deviceRate / 44100.0)) + 2;
        EXPECT_EQ (convert (ratio, input, { 32 }, capacity), convert (ratio, input, { 100000 }, 200000));
    }
}

TEST (ResamplerIIR, ConsumesAndProducesAtItsRatio)
{
    // clang-format off
    struct Case { float ratio; int inputs; int outputsWanted; int expectedIn; int expectedOut; };
    const Case cases[] {
        { 2.0f,  32, 200, 32, 64 },   // each input gives two outputs
        { -2.0f, 64, 200, 64, 32 },   // each output takes two inputs
        { 1.0f,  32, 200, 32, 32 },
        { 2.0f,  32, 10,   5, 10 },   // output limit reached first: the rest is offered again
    };
    // clang-format on

    for (const auto& c : cases)
    {
        ResamplerIIR resampler;
        resampler.setup (c.ratio, 0);
        std::vector<float> in (256, 0.25f), out (256);

        int inCount = 32, outCount = 256; // a first call to get past the start
        resampler.process (in.data(), out.data(), &inCount, &outCount);

        inCount = c.inputs;
        outCount = c.outputsWanted;
        resampler.process (in.data(), out.data(), &inCount, &outCount);
        EXPECT_EQ (inCount, c.expectedIn) << c.ratio;
        EXPECT_EQ (outCount, c.expectedOut) << c.ratio;
    }
}

TEST (ResamplerIIR, OutputIsOneContinuousStreamWhateverTheCallSizes)
{
    const auto input = sine (1000.0, 44100.0, 44100);

    for (double deviceRate : { 48000.0, 96000.0, 44100.0, 32000.0 })
    {
        SCOPED_TRACE (deviceRate);
        const float ratio = deviceRate > 44100.0 ? static_cast<float> (deviceRate / 44100.0)
                                                 : (deviceRate < 44100.0 ? static_cast<float> (-44100.0 / deviceRate) : 1.0f);
        const int capacity = static_cast<int> (32.0f * static_cast<float> (deviceRate / 44100.0)) + 2;

        const auto whole = convert (ratio, input, { 44100 }, 200000);
        const auto blocks = convert (ratio, input, { 32 }, capacity);
        const auto ragged = convert (ratio, input, { 1, 2, 4, 8, 13, 25, 32, 7 }, 5);

        EXPECT_NEAR (double (whole.size()), 44100.0 * deviceRate / 44100.0, 3.0);
        EXPECT_EQ (blocks, whole);
        EXPECT_EQ (ragged, whole);

        // And that stream is a clean sine of the same amplitude at the device rate.
        const auto fit = fitSine (whole, 1000.0, deviceRate, 2000);
        // The spline and its prefilter lift 1 kHz by 0.06 dB.
        EXPECT_NEAR (20.0 * std::log10 (fit.amplitude / 0.5), 0.0, 0.1);
        EXPECT_LT (fit.residualRms, 1.0e-4); // a glitch at any call boundary would show here
    }
}

TEST (ResamplerIIR, ChannelsConvertedAsAPairGiveTheSamplesEachGivesAlone)
{
    // Rows: up, down and near unity (no cascade); each with the channels
    // sounding together, one silent while the other sounds, and silence
    // around a sound (the quiet short cut on the way in and out).
    struct Row
    {
        double deviceRate;
        int rightStartsAt;
    };
    const std::vector<Row> rows { { 48000.0, 0 }, { 96000.0, 0 }, { 32000.0, 0 }, { 44500.0, 0 }, { 48000.0, 900 }, { 96000.0, 900 }, { 32000.0, 900 } };
    constexpr int block = 32, blocks = 120;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.deviceRate << " Hz, right from sample " << row.rightStartsAt);
        const float ratio = row.deviceRate > 44100.0 ? static_cast<float> (row.deviceRate / 44100.0)
                                                     : static_cast<float> (-44100.0 / row.deviceRate);
        ResamplerIIR pairLeft, pairRight, aloneLeft, aloneRight;
        for (auto* r : { &pairLeft, &pairRight, &aloneLeft, &aloneRight })
            r->setup (ratio);

        // Silence, then a tone on the left (and on the right from its start),
        // then silence long enough for the converters to come to rest.
        std::vector<float> left (block * blocks, 0.0f), right (left.size(), 0.0f);
        const auto tone = sine (1000.0, 44100.0, 1500);
        for (size_t i = 0; i < tone.size(); ++i)
        {
            left[300 + i] = tone[i];
            if (300 + i >= size_t (row.rightStartsAt))
                right[300 + i] = 0.7f * tone[i];
        }

        const int capacity = static_cast<int> (block * std::max (1.0f, ratio)) + 2;
        std::vector<float> outPairLeft (static_cast<size_t> (capacity));
        auto outPairRight = outPairLeft, outLeft = outPairLeft, outRight = outPairLeft;
        for (int b = 0; b < blocks; ++b)
        {
            const auto* inLeft = left.data() + b * block;
            const auto* inRight = right.data() + b * block;
            int pairIn = block, pairOut = capacity, leftIn = block, leftOut = capacity, rightIn = block, rightOut = capacity;
            ResamplerIIR::processPair (pairLeft, pairRight, inLeft, inRight, outPairLeft.data(), outPairRight.data(), &pairIn,
                                       &pairOut);
            aloneLeft.process (inLeft, outLeft.data(), &leftIn, &leftOut);
            aloneRight.process (inRight, outRight.data(), &rightIn, &rightOut);

            ASSERT_EQ (pairIn, leftIn) << "block " << b;
            ASSERT_EQ (pairOut, leftOut) << "block " << b;
            ASSERT_EQ (pairOut, rightOut) << "block " << b;
            EXPECT_TRUE (std::equal (outLeft.begin(), outLeft.begin() + leftOut, outPairLeft.begin())) << "left, block " << b;
            EXPECT_TRUE (std::equal (outRight.begin(), outRight.begin() + rightOut, outPairRight.begin())) << "right, block " << b;
        }
    }
}
