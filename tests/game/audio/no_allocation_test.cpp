// The audio thread never allocates or frees: a run with effects, a loop, a
// tune, a CD track and a film's sound, every allocation on the mixing thread
// counted by AddressSanitizer's hooks.

#include "formats/files.hpp"
#include "game/audio/audio.hpp"
#include "game/audio/music.hpp"
#include "game/audio/video.hpp"
#include "tests/game/audio/mix_thread.hpp"
#include "tests/support/midi_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// Opens a tune, a CD track, a film, a loop and 32 effects on one mixer, then has a second thread
// mix them in four rounds while this thread changes the sinks between rounds. The audio thread's
// allocation counter is read before and after the rounds and must not have moved.
TEST(AudioThread, MixesEverySourceWithoutAllocating) {
    // Without the hooks an unchanged counter would prove nothing, so the test skips instead of
    // passing.
    if (!test::allocations_counted())
        GTEST_SKIP() << "allocations are counted only under AddressSanitizer";
    test::TempDir dir;
    const auto film = dir / "film.avi";
    ASSERT_TRUE(test::run_ffmpeg(fmt::format(
        "-f lavfi -i testsrc=size=64x48:rate=10 -f lavfi -i sine=frequency=440:sample_rate=22050 "
        "-frames:v 20 -c:v msvideo1 -c:a pcm_s16le -ac 1 -t 2 {}",
        film.string())));
    const auto track = dir / "Track02.flac";
    ASSERT_TRUE(test::run_ffmpeg(
        fmt::format("-f lavfi -i sine=frequency=660:sample_rate=44100:duration=3 -c:a flac {}",
                    track.string())));
    const auto tune_path = dir / "tune.mid";
    test::MidiTrack notes;
    for (std::uint8_t key = 60; key < 72; ++key)
        notes.event(0, {0x90, key, 100}).event(120, {0x80, key, 0});
    ASSERT_TRUE(write_file(tune_path, test::midi_file(0, 96, {notes.end()})));

    auto mixer = Mixer::make();
    auto music = open_midi_music(*mixer, "/usr/share/sounds/sf2/FluidR3_GM.sf2", {tune_path});
    ASSERT_TRUE(music) << music.error().joined();
    update_music(*music);
    auto cd = open_cd_music(*mixer, {track});
    ASSERT_TRUE(cd);
    update_music(*cd);
    auto video = open_video(film, mixer.get(), 0.5f);
    ASSERT_TRUE(video) << video.error().joined();
    Sink loop = *mixer->create_sink();
    ASSERT_TRUE(loop.append(repeating_source(test::tone(11025, {300.0}, 0.3, 1000))));
    std::vector<Sink> effects;
    for (int i = 0; i < 32; ++i) {
        effects.push_back(*mixer->create_sink());
        // The last argument grows from 5000 to 160000, so the effects do not all run out at once.
        ASSERT_TRUE(effects.back().append(
            sample_source(test::tone(22050, {100.0 + i}, 0.01, 5000 * (i + 1)))));
    }

    // Read after all the opening, so only what happens during the rounds can change the result.
    const std::size_t before = test::audio_thread_allocations();
    // Sources end, a sink is dropped and one paused while the thread mixes.
    for (int round = 0; round < 4; ++round) {
        test::mix_on_thread(*mixer, 22050, std::chrono::milliseconds(5));
        // Drops the newest effect, the one with the largest length; 28 of the 32 are left at the
        // end.
        effects.pop_back();
        loop.set_volume(0.5f * static_cast<float>(round));
        // Paused after round 1 has mixed and resumed after round 2, so round 2 alone mixes with
        // the loop paused.
        if (round == 1) loop.pause();
        if (round == 2) loop.resume();
        advance_video(*video, 0.5f);
    }
    EXPECT_EQ(test::audio_thread_allocations(), before);
    // Guards against an empty success: the tune must still have sound queued after the mixing.
    EXPECT_FALSE(music_sink(*music).empty());
}

} // namespace
} // namespace saltmarch
