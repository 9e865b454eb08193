// The real device through SDL's disk driver: what the mixer gave SDL lands in
// a file of raw f32 frames, measured by numpy.

#include "game/audio/music.hpp"
#include "game/audio/video.hpp"
#include "game/platform/audio/audio_device.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/audio_measure.hpp"
#include "tests/support/sound_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <thread>

namespace saltmarch {
namespace {

TEST(AudioDevice, AnEffectReachesSdlsDiskDriver) {
    test::TempDir dir;
    const auto raw = dir / "out.raw";
    // SDL reads both variables when the audio device is opened, so they have to be set before
    // open_audio.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

    // One second of a sine at 880 Hz. Its height of 16384 is half the 16-bit range and comes out
    // as 0.5 in floats.
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 44100; ++i)
        samples.push_back(static_cast<std::int16_t>(
            std::lround(16384.0 * std::sin(2.0 * std::numbers::pi * 880.0 * i / 44100.0))));
    test::write_archive(dir / "sounds", {test::sound_archive_entry("HORN", samples, 44100)});
    const auto archive = open_archive(dir / "sounds");
    ASSERT_TRUE(archive);
    {
        // The device lives in a scope of its own, so it is closed and the file complete before the
        // samples are read.
        auto audio = open_audio();
        ASSERT_TRUE(audio);
        EXPECT_EQ(audio->gain, 0.6f);
        EXPECT_FALSE(audio->muted);
        // Full gain leaves the levels measured below to the effect's own volume and place. At the
        // default of 0.6 they would be lower.
        audio->gain = 1.0f;
        play_effect(*audio, *archive, "HORN", 1.0f, 2000);
        ASSERT_EQ(audio->active.size(), 1u);
        // The wait ends when the sink has played out, or after ten seconds, so a stuck device
        // fails the test and does not hang it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!audio->active.front().empty() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(audio->active.front().empty());
    }
    const auto out = test::read_f32_file(raw.string());
    // Each frame has a left and a right float, so a second of sound is at least 2 * 44100 values.
    ASSERT_GE(out.size(), 2u * 44100);
    const auto m = test::measure_audio(out);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->peak.right, 880.0, 3.0);
    EXPECT_NEAR(m->peak.left, 880.0, 3.0);
    // The whole second of sound at 0.5, left at a tenth, over however much
    // silence the driver wrote around it.
    const double seconds = static_cast<double>(out.size()) / 2.0 / 44100.0;
    // The silence thins out the mean, and the square root of the file's length takes that back.
    // Over a file of 4 s the right side would measure about 0.177, and times 2 that is 0.354, the
    // level of a sine of height 0.5.
    EXPECT_NEAR(m->rms.right * std::sqrt(seconds), 0.5 / std::numbers::sqrt2, 0.01);
    // The silence weighs equally on both sides, so their ratio needs no correction.
    EXPECT_NEAR(m->rms.left / m->rms.right, 0.1, 0.002);
}

// What SDL's disk driver wrote while `play` sounded for `seconds`.
std::vector<float> through_the_device(const std::function<void(Audio&)>& play, int seconds) {
    // The file goes with this folder when the function returns, so the result is a copy of its
    // samples. It is empty if no device could be opened.
    test::TempDir dir;
    const auto raw = dir / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    {
        auto audio = open_audio();
        EXPECT_TRUE(audio);
        if (!audio) return {};
        play(*audio);
        // The device has to stay open while the sound runs, and `play` returns at once. Leaving
        // the scope then closes the device before the file is read.
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
    }
    return test::read_f32_file(raw.string());
}

TEST(AudioDevice, LoopsFilmsAndMusicReachTheDiskDriver) {
    test::TempDir dir;
    const auto film = dir / "film.avi";
    // Ten frames at ten a second make one second of film with a 440 Hz tone.
    ASSERT_TRUE(test::run_ffmpeg(fmt::format(
        "-f lavfi -i testsrc=size=32x32:rate=10 -f lavfi -i sine=frequency=440:sample_rate=22050 "
        "-frames:v 10 -c:v msvideo1 -c:a pcm_s16le -ac 1 -t 1 {}",
        film.string())));
    const auto track = dir / "Track02.ogg";
    // Two seconds of music outlast the one second for which the device is kept open.
    ASSERT_TRUE(test::run_ffmpeg(
        fmt::format("-f lavfi -i sine=frequency=660:sample_rate=44100:duration=2 -c:a libvorbis {}",
                    track.string())));
    // The tone is 441 * 2 = 882 Hz, so a period is 50 samples and 1000 samples hold 20 whole
    // periods. The loop thus joins without a jump that would spoil the measured peak.
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 1000; ++i)
        samples.push_back(static_cast<std::int16_t>(
            std::lround(8000.0 * std::sin(2.0 * std::numbers::pi * 441.0 * i / 44100.0 * 2.0))));
    test::write_archive(dir / "sounds", {test::sound_archive_entry("WAVES", samples, 44100)});
    const auto archive = open_archive(dir / "sounds");
    ASSERT_TRUE(archive);

    struct Row {
        const char* label;
        std::function<void(Audio&)> play;
        double hz;
    };
    // These hold what a row started after its function has returned, so that it goes on sounding
    // during the wait in through_the_device.
    std::optional<Sink> loop;
    std::optional<Video> video;
    std::optional<MusicPlayer> music;
    const Row rows[] = {
        {"a loop", [&](Audio& audio) { loop = play_loop(audio, *archive, "WAVES"); }, 882.0},
        {"a film's sound",
         [&](Audio& audio) {
             auto opened = open_video(film, audio.handle.get(), 1.0f);
             if (opened) video = std::move(*opened);
         },
         440.0},
        {"a CD track",
         [&](Audio& audio) {
             auto opened = open_cd_music(*audio.handle, {track});
             if (opened) music = std::move(*opened);
             if (music) update_music(*music);
         },
         660.0},
    };
    // Each row opens a device and a file of its own, so its peak cannot come from the row before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto out = through_the_device([&](Audio& audio) { row.play(audio); }, 1);
        loop.reset();
        video.reset();
        music.reset();
        const auto m = test::measure_audio(out);
        ASSERT_TRUE(m);
        EXPECT_NEAR(m->peak.left, row.hz, 3.0);
        // A peak can be found in near silence too, so the level has to show that there was real
        // sound.
        EXPECT_GT(m->rms.left, 0.01);
    }
}

TEST(AudioDevice, WithoutADeviceThereIsNoSoundAndOneLineSaysWhy) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // Capturing begins before the device is opened, because the line is printed during that call.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(open_audio());
    const std::string printed = testing::internal::GetCapturedStderr();
    // A search from the back that may start only at position 0 finds the text just when the line
    // begins with it.
    EXPECT_EQ(printed.rfind("no sound: ", 0), 0u) << printed;
    EXPECT_EQ(std::ranges::count(printed, '\n'), 1);
}

TEST(AudioDevice, TheDummyDriverOpensAFreshOutputSilently) {
    // SDL's dummy driver takes the sound and throws it away, so opening works on a machine without
    // a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    auto audio = open_audio();
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(audio);
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(audio->handle);
    EXPECT_TRUE(audio->active.empty());
    EXPECT_EQ(audio->gain, 0.6f);
    EXPECT_FALSE(audio->muted);
}

TEST(AudioDevice, TheNullTwinOpensAMixerNoDevicePulls) {
    Audio audio = open_null_audio();
    ASSERT_TRUE(audio.handle);
    // Sinks can be made although nothing draws samples from the mixer, so code that plays sound
    // can run against it unchanged.
    auto sink = audio.handle->create_sink();
    ASSERT_TRUE(sink);
    EXPECT_EQ(audio.gain, 0.6f);
}

} // namespace
} // namespace saltmarch
