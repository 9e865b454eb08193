// The synthetic world's sounds, briefing archive, film and tune, opened the
// way the program finds them and played through the product's mixer.

#include "game/assets/game_data.hpp"
#include "game/audio/background_cue.hpp"
#include "game/audio/music.hpp"
#include "game/audio/video.hpp"
#include "tests/game/audio/mix_thread.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// Plays the synthetic game's media through one mixer in the order sounds, briefing cue, film,
// tune, and ends by mixing what is still playing on a second thread. The Audio record carries that
// mixer through the whole test, and the cue code reaches it through the pointer in its inputs.
TEST(WorldMedia, TheWorldsSoundsBriefingFilmAndTunePlay) {
    const test::SyntheticGame game;
    ASSERT_TRUE(game.data.sounds);
    // There is no output device: the mixer makes sound only when the test asks for it, so no sound
    // hardware is needed.
    Audio audio{.output = nullptr,
                .handle = Mixer::make(),
                .active = {},
                .cache = {},
                .gain = 1.0f,
                .muted = false};
    EXPECT_TRUE(play_loop(audio, *game.data.sounds, "mus_menu"));
    EXPECT_TRUE(play_loop(audio, *game.data.sounds, "prib3"));

    auto briefing = open_archive(game.dir() / "video" / "tasks");
    ASSERT_TRUE(briefing) << briefing.error().debug();
    CueState state;
    CueInputs in{.screen = kBriefingScreen,
                 .game_in_progress = false,
                 .video_playing = false,
                 .music = Music::Midi,
                 .side_mask = 1,
                 .campaign_number = 1,
                 .sounds = &*game.data.sounds,
                 .briefing = &*briefing,
                 .audio = &audio,
                 .music_sink = nullptr,
                 .now = CueClock::time_point{}};
    // The step is added before the update, so the cue sees the times 0, 3 and 3 s. State and clock
    // carry over from one call to the next.
    for (const auto step :
         {std::chrono::seconds(0), std::chrono::seconds(3), std::chrono::seconds(0)}) {
        in.now += step;
        update_background_cue(state, in);
    }
    EXPECT_EQ(state.current, "FON0_01");
    // The two loops started above must not stay active beside the briefing's sound.
    EXPECT_EQ(audio.active.size(), 1u);

    const auto film = video_path(game.data, "mis000.avi");
    ASSERT_TRUE(film);
    auto video = open_video(*film, audio.handle.get(), 1.0f);
    ASSERT_TRUE(video) << video.error().joined();
    EXPECT_TRUE(video->sound);
    // The film goes on after its first frame and ends a tenth of a second later; the false result
    // is the normal end.
    EXPECT_TRUE(advance_video(*video, 0.0f));
    EXPECT_FALSE(advance_video(*video, 0.1f));

    auto music = open_midi_music(*audio.handle, "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                 {game.dir() / "sound" / "harrow1.mid"});
    ASSERT_TRUE(music) << music.error().joined();
    // The first update has to come before the sink is checked for queued sound.
    update_music(*music);
    EXPECT_FALSE(music_sink(*music).empty());
    // The samples are dropped: this step asks only that the mix runs to its end.
    test::mix_on_thread(*audio.handle, 4096);
}

} // namespace
} // namespace saltmarch
