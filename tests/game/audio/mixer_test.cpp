// The mixer driven as the device drives it, measured by numpy.

#include "game/audio/mixer.hpp"
#include "tests/game/audio/mix_thread.hpp"
#include "tests/support/audio_measure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace saltmarch {
namespace {

using test::measure_audio;
using test::mix_on_thread;
using test::tone;

Sink new_sink(Mixer& mixer) {
    auto sink = mixer.create_sink();
    EXPECT_TRUE(sink) << sink.error();
    return std::move(*sink);
}

struct ToneCase {
    const char* label;
    std::uint32_t rate;
    std::vector<double> hz;
};

TEST(Mixer, ResamplesEveryRateToTheOutputAndKeepsEachChannel) {
    // Covers upsampling by four and by two, and the output rate itself. The last row has more
    // channels than the output: only the first two may be heard.
    const ToneCase cases[] = {
        {"mono 11025", 11025, {1000.0}},
        {"mono 22050", 22050, {1000.0}},
        {"mono 44100", 44100, {1000.0}},
        {"stereo 11025", 11025, {500.0, 1500.0}},
        {"stereo 22050", 22050, {500.0, 1500.0}},
        {"stereo 44100", 44100, {500.0, 1500.0}},
        {"four channels, two heard", 22050, {700.0, 1100.0, 3000.0, 4000.0}},
    };
    for (const ToneCase& row : cases) {
        SCOPED_TRACE(row.label);
        auto mixer = Mixer::make();
        Sink sink = new_sink(*mixer);
        // The source holds one second at its own rate and the mix takes one second at the output
        // rate, so the whole tone is measured.
        ASSERT_TRUE(sink.append(sample_source(tone(row.rate, row.hz, 0.5, row.rate))));
        const auto out = mix_on_thread(*mixer, kMixRate);
        const auto m = measure_audio(out);
        ASSERT_TRUE(m);
        // A mono source is expected on both sides; otherwise the second channel belongs to the
        // right.
        const double right_hz = row.hz.size() >= 2 ? row.hz[1] : row.hz[0];
        EXPECT_NEAR(m->peak.left, row.hz[0], 2.0);
        EXPECT_NEAR(m->peak.right, right_hz, 2.0);
        // A sine of amplitude 0.5, lowered by linear interpolation's sinc².
        const auto level = [&](double hz) {
            // For 1500 Hz at 11025, x is about 0.427 and sinc² about 0.94, so the level drops from
            // 0.354 to 0.333. At 44100 the samples pass through unchanged, and the formula's loss
            // of about 0.4 percent stays inside the tolerance.
            const double x = std::numbers::pi * hz / row.rate;
            return 0.5 / std::numbers::sqrt2 * std::pow(std::sin(x) / x, 2.0);
        };
        EXPECT_NEAR(m->rms.left, level(row.hz[0]), 0.005);
        EXPECT_NEAR(m->rms.right, level(right_hz), 0.005);
        // The last frame leaves at the next callback.
        mix_on_thread(*mixer, 16);
        EXPECT_TRUE(sink.empty());
    }
}

TEST(Mixer, SumsSourcesTimesFactorAndSinkVolumeThenClamps) {
    auto mixer = Mixer::make();
    Sink quiet = new_sink(*mixer);
    SampleBuffer buffer = tone(44100, {1000.0}, 0.5, 44100);
    // The buffer's own factor and the sink's volume multiply: amplitude 0.5 * 0.5 * 0.5 = 0.125.
    buffer.amplify = 0.5f;
    ASSERT_TRUE(quiet.append(sample_source(buffer)));
    quiet.set_volume(0.5f);
    auto m = measure_audio(mix_on_thread(*mixer, 44100));
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->rms.left, 0.125 / std::numbers::sqrt2, 0.002);

    // Two full-scale square waves in phase would reach 2: the output stops at 1.
    Sink a = new_sink(*mixer);
    // The quiet tone has used up its 44100 frames by now, so only the two square waves add to the
    // next mix.
    Sink b = new_sink(*mixer);
    SampleBuffer square{.samples = {}, .sample_rate = 44100, .channels = 1};
    // Each half wave is 50 frames long, so frame 0 is high and frame 60, checked below, is low.
    for (int i = 0; i < 4410; ++i)
        square.samples.push_back(i / 50 % 2 == 0 ? 32767 : -32768);
    ASSERT_TRUE(a.append(sample_source(square)));
    ASSERT_TRUE(b.append(sample_source(square)));
    const auto out = mix_on_thread(*mixer, 4410);
    for (const float sample : out)
        ASSERT_LE(std::abs(sample), 1.0f);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[2 * 60], -1.0f);
}

TEST(Mixer, ALoopRepeatsWithoutAGapOrAClick) {
    auto mixer = Mixer::make();
    Sink sink = new_sink(*mixer);
    // 1000 frames hold exactly one period of 44.1 Hz.
    ASSERT_TRUE(sink.append(repeating_source(tone(44100, {44.1}, 0.8, 1000))));
    // Ten and a half periods. Each full block of 1000 frames covers one period, so all ten must
    // have the RMS of a whole sine; a gap in the loop would lower one of them. The half period
    // left over forms no block.
    const auto out = mix_on_thread(*mixer, 10'500);
    const auto m = measure_audio(out, 1000);
    ASSERT_TRUE(m);
    // The sine's own largest step, plus rounding to 16 bits.
    const double sine_step = 0.8 * 2.0 * std::numbers::pi * 44.1 / 44100.0 + 2.0 / 32768.0;
    EXPECT_LE(m->step.left, sine_step);
    ASSERT_EQ(m->blocks.size(), 10u);
    for (const auto& block : m->blocks)
        EXPECT_NEAR(block.left, 0.8 / std::numbers::sqrt2, 0.001);
    EXPECT_FALSE(sink.empty());
}

TEST(Mixer, APausedSinkHoldsItsPlaceAndResumesThere) {
    auto mixer = Mixer::make();
    Sink sink = new_sink(*mixer);
    // Each sample is ten times its frame number, so an output value tells the position in the
    // source. The largest, 29990, still fits in 16 bits.
    SampleBuffer ramp{.samples = {}, .sample_rate = 44100, .channels = 1};
    for (int i = 0; i < 3000; ++i)
        ramp.samples.push_back(static_cast<std::int16_t>(i * 10));
    ASSERT_TRUE(sink.append(sample_source(ramp)));
    const auto first = mix_on_thread(*mixer, 1000);
    sink.pause();
    const auto paused = mix_on_thread(*mixer, 1000);
    for (const float sample : paused)
        ASSERT_EQ(sample, 0.0f);
    EXPECT_FALSE(sink.empty());
    sink.resume();
    const auto resumed = mix_on_thread(*mixer, 1000);
    EXPECT_FLOAT_EQ(first[2 * 999], 9990.0f / 32768.0f);
    // Frame 1000 follows directly on frame 999: the 1000 paused frames consumed nothing from the
    // source.
    EXPECT_FLOAT_EQ(resumed[0], 10000.0f / 32768.0f);
}

TEST(Mixer, ADroppedSinkIsSilentFromTheNextCallbackAndItsSlotComesBack) {
    auto mixer = Mixer::make();
    std::optional<Sink> sink = new_sink(*mixer);
    ASSERT_TRUE(sink->append(repeating_source(tone(44100, {440.0}, 0.5, 44100))));
    const auto before = mix_on_thread(*mixer, test::kCallbackFrames);
    // Index 200 is the left sample of frame 100, where the 440 Hz sine is just short of a full
    // period: small, but not zero.
    EXPECT_GT(std::abs(before[200]), 0.0f);
    sink.reset();
    const auto after = mix_on_thread(*mixer, test::kCallbackFrames);
    for (const float sample : after)
        ASSERT_EQ(sample, 0.0f);
    // The slot is counted as free only after a callback has run since the drop and collect() has
    // been called, in that order.
    mixer->collect();
    EXPECT_EQ(mixer->sinks_in_use(), 0u);
}

TEST(Mixer, TheTableIsFixedAndAFullOneSaysSo) {
    auto mixer = Mixer::make();
    std::vector<Sink> sinks;
    for (std::size_t i = 0; i < kSinkCount; ++i)
        sinks.push_back(new_sink(*mixer));
    auto refused = mixer->create_sink();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "no free sink");
    sinks.pop_back();
    // One callback after the drop is enough for create_sink() to succeed again; no collect() is
    // called here.
    mix_on_thread(*mixer, 16);
    EXPECT_TRUE(mixer->create_sink());
}

TEST(Mixer, SourcesOfNoRateOrAnImpossibleOneEndSilently) {
    // The two rates lie just outside the accepted range, at 0 and one above the maximum.
    for (const std::uint32_t rate : {0u, kMaxSourceRate + 1}) {
        auto mixer = Mixer::make();
        Sink sink = new_sink(*mixer);
        // Appending succeeds even for an unusable rate. The source ends during the mix instead, so
        // a caller sees only silence and an empty sink.
        ASSERT_TRUE(sink.append(sample_source(tone(rate, {100.0}, 0.5, 100))));
        const auto out = mix_on_thread(*mixer, 256);
        for (const float sample : out)
            ASSERT_EQ(sample, 0.0f);
        EXPECT_TRUE(sink.empty());
    }
}

TEST(Mixer, QueuedSourcesPlayOneAfterTheOther) {
    auto mixer = Mixer::make();
    Sink sink = new_sink(*mixer);
    SampleBuffer one{
        .samples = std::vector<std::int16_t>(100, 1000), .sample_rate = 44100, .channels = 1};
    SampleBuffer two{
        .samples = std::vector<std::int16_t>(100, -2000), .sample_rate = 44100, .channels = 1};
    ASSERT_TRUE(sink.append(sample_source(one)));
    ASSERT_TRUE(sink.append(sample_source(two)));
    // The first source fills frames 0 to 99 and the second 100 to 199. Frames 50, 150 and 250
    // therefore fall in the first, in the second and after both, where the output is exactly 0.
    const auto out = mix_on_thread(*mixer, 300);
    EXPECT_FLOAT_EQ(out[2 * 50], 1000.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[2 * 150], -2000.0f / 32768.0f);
    EXPECT_EQ(out[2 * 250], 0.0f);
    EXPECT_TRUE(sink.empty());
}

} // namespace
} // namespace saltmarch
