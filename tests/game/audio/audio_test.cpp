// Effects, loops and volumes through the product's own mixer, measured by numpy.

#include "game/audio/audio.hpp"
#include "tests/game/audio/mix_thread.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/audio_measure.hpp"
#include "tests/support/sound_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

namespace saltmarch {
namespace {

// Given to the hand-made BROKEN entry, so its three bytes are treated as a sound and fail while
// loading rather than counting as absent.
constexpr std::uint8_t kSoundCode = 2;

test::EntryData buffer_sound(std::string name, const SampleBuffer& buffer) {
    return test::sound_archive_entry(std::move(name), buffer.samples, buffer.sample_rate,
                                     buffer.channels);
}

// Members are destroyed in reverse order: the audio first, then the archive, and the temporary
// directory last, once nothing declared after it can still need its files.
struct Fixture {
    test::TempDir dir;
    Archive archive;
    Audio audio;
};

// Writes the entries to a real archive file, opens it and pairs it with a new mixer. The gain is
// 1, so a test hears exactly the volume it passes unless it changes the gain itself.
std::unique_ptr<Fixture> fixture(const std::vector<test::EntryData>& entries) {
    auto f = std::make_unique<Fixture>();
    test::write_archive(f->dir / "sounds", entries);
    auto archive = open_archive(f->dir / "sounds");
    EXPECT_TRUE(archive) << archive.error().debug();
    f->archive = std::move(*archive);
    f->audio.handle = Mixer::make();
    f->audio.gain = 1.0f;
    return f;
}

// One second of a 1000 Hz sine at half of full scale, at half the rate of a 44100 Hz mix, so
// playing it also goes through the resampler.
const SampleBuffer kTone = test::tone(22050, {1000.0}, 0.5, 22050);

TEST(Volumes, SettingsBecomeGains) {
    struct Row {
        const char* label;
        std::uint16_t music, effects, wave, master;
        float music_gain, effects_gain;
    };
    // The music and effects settings fit the curve 10^((v - 4000) / 2000): 3398 gives 0.5, and 0
    // gives 0.01 rather than true silence. Master and wave are linear, 2000 being a half. Wave
    // scales only the effects, so the third row expects 1 * 0.5 = 0.5 for music but 1 * 0.5 * 0.5
    // = 0.25 for effects.
    const Row rows[] = {
        {"defaults", 3398, 4000, 4000, 4000, 0.5f, 1.0f},
        {"silence at 0", 0, 0, 4000, 4000, 0.01f, 0.01f},
        {"half master and wave", 4000, 4000, 2000, 2000, 0.5f, 0.25f},
        {"above 4000 counts as 4000", 65535, 65535, 65535, 65535, 1.0f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        PanelSettings settings;
        settings.music_volume = row.music;
        settings.effects_volume = row.effects;
        settings.wave_volume = row.wave;
        settings.master_volume = row.master;
        const VolumeGains gains = volume_gains(settings);
        EXPECT_NEAR(gains.music, row.music_gain, 0.001f);
        EXPECT_NEAR(gains.effects, row.effects_gain, 0.001f);
    }
}

TEST(Volumes, ApplyingSetsTheMusicAndCueSinksAndHonoursMute) {
    auto mixer = Mixer::make();
    Sink music = *mixer->create_sink();
    Sink cue = *mixer->create_sink();
    PanelSettings settings;
    settings.effects_volume = 3398;
    float music_gain = 0.0f;

    // Without an Audio or sinks the music gain must still be brought up to date.
    apply_volumes(settings, nullptr, {music_gain});
    EXPECT_NEAR(music_gain, 0.5f, 0.001f);

    Audio audio;
    audio.handle = mixer;
    apply_volumes(settings, &audio, {music_gain, &music, &cue});
    EXPECT_NEAR(audio.gain, 0.5f, 0.001f);
    EXPECT_NEAR(music.volume(), 0.5f, 0.001f);
    EXPECT_NEAR(cue.volume(), 0.5f, 0.001f);

    // Muting silences both sinks but leaves the stored music gain at 0.5, so the level is not lost
    // while muted.
    audio.muted = true;
    apply_volumes(settings, &audio, {music_gain, &music, &cue});
    EXPECT_EQ(music.volume(), 0.0f);
    EXPECT_EQ(cue.volume(), 0.0f);
    EXPECT_NEAR(music_gain, 0.5f, 0.001f);
}

TEST(Pan, LowersTheFarSideAndKeepsTheNearOne) {
    const SoundData mono{.samples = {1000, -32768, 32767}, .sample_rate = 8000, .channels = 1};
    // Five samples in two channels make two full frames and a last one with only its left sample.
    // Panned by -2000, that frame comes out as 5000 and 500: the missing right sample is taken
    // from the left one, then lowered.
    const SoundData stereo{
        .samples = {1000, 2000, -3000, 4000, 5000}, .sample_rate = 8000, .channels = 2};
    struct Row {
        const char* label;
        const SoundData* sound;
        std::int32_t pan;
        std::uint16_t channels;
        std::vector<std::int16_t> samples;
    };
    // The far side is scaled by 10^(-|pan| / 2000), so 2000 means a tenth, and the result is cut
    // toward zero: -32768 gives -3276, not -3277. INT32_MIN is here because its absolute value
    // does not fit in 32 bits.
    const Row rows[] = {
        {"0 keeps mono mono", &mono, 0, 1, {1000, -32768, 32767}},
        {"-2000: right at a tenth", &mono, -2000, 2, {1000, 100, -32768, -3276, 32767, 3276}},
        {"2000: left at a tenth", &mono, 2000, 2, {100, 1000, -3276, -32768, 3276, 32767}},
        {"stereo: right from the second sample; short last frame",
         &stereo,
         -2000,
         2,
         {1000, 200, -3000, 400, 5000, 500}},
        {"the smallest i32 silences the far side",
         &mono,
         INT32_MIN,
         2,
         {1000, 0, -32768, 0, 32767, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const SampleBuffer out = pan_samples(*row.sound, row.pan);
        EXPECT_EQ(out.channels, row.channels);
        EXPECT_EQ(out.sample_rate, 8000u);
        EXPECT_EQ(out.samples, row.samples);
    }
}

TEST(Effects, PlayPannedAtTheirVolumeTimesTheGain) {
    auto f = fixture({buffer_sound("BOOM", kTone)});
    f->audio.gain = 0.5f;
    play_effect(f->audio, f->archive, "BOOM", 0.8f, -2000);
    ASSERT_EQ(f->audio.active.size(), 1u);
    const auto m = test::measure_audio(test::mix_on_thread(*f->audio.handle, 22050));
    ASSERT_TRUE(m);
    // The left side keeps the volume times the gain, 0.8 * 0.5 = 0.4, on a tone of amplitude 0.5.
    // Going from 22050 to the output rate by linear interpolation costs a factor of sinc², about
    // 0.993 at 1000 Hz, so the expected RMS is near 0.140. The right side is a tenth of that
    // because of the pan.
    const double x = std::numbers::pi * 1000.0 / 22050.0;
    const double sinc2 = std::pow(std::sin(x) / x, 2.0);
    EXPECT_NEAR(m->rms.left, 0.4 * 0.5 / std::numbers::sqrt2 * sinc2, 0.003);
    EXPECT_NEAR(m->rms.right / m->rms.left, 0.1, 0.002);
    EXPECT_NEAR(m->peak.left, 1000.0, 2.0);
}

// An empty cache shows that a call with nothing to play returns before it loads the sound, since
// even a failed load leaves an entry behind.
TEST(Effects, SilentCallsLeaveTheCacheAlone) {
    auto f = fixture({buffer_sound("BOOM", kTone)});
    play_effect(f->audio, f->archive, "BOOM", 0.0f, 0);
    play_effect(f->audio, f->archive, "BOOM", -1.0f, 0);
    // NaN makes every ordering comparison false, so a check written as volume <= 0 would let it
    // through.
    play_effect(f->audio, f->archive, "BOOM", std::nanf(""), 0);
    f->audio.muted = true;
    play_effect(f->audio, f->archive, "BOOM", 1.0f, 0);
    EXPECT_TRUE(f->audio.cache.empty());
    EXPECT_TRUE(f->audio.active.empty());
}

TEST(Effects, MissingAndBrokenSoundsAreRememberedAndReportedOnce) {
    SampleBuffer no_rate = kTone;
    no_rate.sample_rate = 0;
    SampleBuffer too_fast = kTone;
    too_fast.sample_rate = 400'000;
    test::EntryData broken{.name = "BROKEN", .type_code = kSoundCode, .bytes = {1, 2, 3}};
    auto f = fixture({buffer_sound("NORATE", no_rate), buffer_sound("FAST", too_fast), broken});
    // The first round loads and reports; the second must find the remembered failures and print
    // nothing. ABSENT is remembered too but is never reported, as a missing name is not treated as
    // an error here.
    for (int round = 0; round < 2; ++round) {
        testing::internal::CaptureStderr();
        for (const char* name : {"ABSENT", "NORATE", "FAST", "BROKEN"})
            play_effect(f->audio, f->archive, name, 1.0f, 0);
        const std::string printed = testing::internal::GetCapturedStderr();
        if (round == 0) {
            EXPECT_NE(printed.find("could not load sound NORATE: sample rate 0\n"),
                      std::string::npos);
            EXPECT_NE(printed.find("could not load sound FAST: sample rate 400000\n"),
                      std::string::npos);
            EXPECT_NE(printed.find("could not load sound BROKEN: invalid"), std::string::npos);
            EXPECT_EQ(printed.find("ABSENT"), std::string::npos);
        } else {
            EXPECT_EQ(printed, "");
        }
    }
    // A failure is kept as a null pointer under its name, so code that reads the cache must expect
    // null values.
    EXPECT_EQ(f->audio.cache.size(), 4u);
    for (const auto& [name, data] : f->audio.cache)
        EXPECT_EQ(data, nullptr) << name;
    EXPECT_TRUE(f->audio.active.empty());
}

TEST(Effects, FinishedSinksArePrunedAndAFullTableIsReported) {
    SampleBuffer click{.samples = {1000, 1000}, .sample_rate = 44100, .channels = 1};
    auto f = fixture({buffer_sound("CLICK", click)});
    play_effect(f->audio, f->archive, "CLICK", 1.0f, 0);
    play_effect(f->audio, f->archive, "CLICK", 1.0f, 0);
    // The clicks are two frames long, so 64 frames finish both. The third call then prunes them
    // before adding its own sink, which leaves one in the table.
    test::mix_on_thread(*f->audio.handle, 64);
    play_effect(f->audio, f->archive, "CLICK", 1.0f, 0);
    EXPECT_EQ(f->audio.active.size(), 1u);

    std::vector<Sink> hogs;
    // Takes every slot that is left. Nothing is mixed afterwards, so the third click still holds
    // its own slot and pruning cannot free one for the next call.
    while (auto sink = f->audio.handle->create_sink())
        hogs.push_back(std::move(*sink));
    testing::internal::CaptureStderr();
    play_effect(f->audio, f->archive, "CLICK", 1.0f, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "could not play CLICK: no free sink\n");
}

TEST(Effects, ANewGainReachesOnlyLaterEffects) {
    // A constant level of 16384 / 32768 = 0.5 makes each effect's gain readable from a single
    // output sample. Its 4410 frames outlast both mixes of 100.
    SampleBuffer level{
        .samples = std::vector<std::int16_t>(4410, 16384), .sample_rate = 44100, .channels = 1};
    auto f = fixture({buffer_sound("HUM", level)});
    play_effect(f->audio, f->archive, "HUM", 1.0f, 0);
    f->audio.gain = 0.25f;
    const auto out = test::mix_on_thread(*f->audio.handle, 100);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.5f);
    play_effect(f->audio, f->archive, "HUM", 1.0f, 0);
    const auto both = test::mix_on_thread(*f->audio.handle, 100);
    // The first effect keeps the gain it started with, 0.5 * 1, and the second adds 0.5 * 0.25 =
    // 0.125.
    EXPECT_FLOAT_EQ(both[2 * 50], 0.5f + 0.125f);
}

TEST(Loops, RepeatAtFullVolumeAndReportEveryFailure) {
    SampleBuffer bad = kTone;
    bad.sample_rate = 0;
    auto f = fixture({buffer_sound("WAVES", kTone), buffer_sound("BAD", bad)});
    auto loop = play_loop(f->audio, f->archive, "WAVES");
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->volume(), 1.0f);
    // Five seconds is five passes over a one-second tone, so a source that played only once would
    // have left the sink empty.
    test::mix_on_thread(*f->audio.handle, 5 * 44100);
    EXPECT_FALSE(loop->empty());
    // Loops bypass the effect cache. Their failures are therefore not remembered either, which is
    // why BAD prints its line in both rounds below.
    EXPECT_TRUE(f->audio.cache.empty());

    EXPECT_FALSE(play_loop(f->audio, f->archive, "ABSENT"));
    for (int round = 0; round < 2; ++round) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(play_loop(f->audio, f->archive, "BAD"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "could not load sound BAD: sample rate 0\n");
    }
}

} // namespace
} // namespace saltmarch
