// The front-end screens' loops and narration, frame by frame on a clock the
// test moves.

#include "game/audio/background_cue.hpp"
#include "tests/game/audio/mix_thread.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/sound_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using namespace std::chrono_literals;

// A tenth of a second of constant level. A rate of 0 gives an entry that is present in the archive
// but cannot be loaded, which the cue code treats differently from a missing one.
test::EntryData steady_sound(std::string name, std::uint16_t rate = 8000) {
    const std::vector<std::int16_t> samples(800, 1000);
    return test::sound_archive_entry(std::move(name), samples, rate);
}

Archive archive_of(const test::TempDir& dir, const char* name,
                   const std::vector<test::EntryData>& entries) {
    test::write_archive(dir / name, entries);
    auto archive = open_archive(dir / name);
    EXPECT_TRUE(archive) << archive.error().debug();
    return std::move(*archive);
}

// The initialisers run in declaration order and depend on it: the archives need dir, the music
// sink needs the mixer in audio, and the inputs point at members above them. Those pointers also
// mean that a Front must stay where it was built.
struct Front {
    test::TempDir dir;
    Archive sounds = archive_of(dir, "sounds", {steady_sound("mus_menu")});
    Archive briefing =
        archive_of(dir, "tasks",
                   {steady_sound("FON2_07"), steady_sound("VOICE2_07"), steady_sound("FON000"),
                    steady_sound("VOICE0_00"), steady_sound("FON1_05", 0)});
    Audio audio{.output = nullptr,
                .handle = Mixer::make(),
                .active = {},
                .cache = {},
                .gain = 0.7f,
                .muted = false};
    Sink music = *audio.handle->create_sink();
    CueState state;
    // The defaults describe a menu screen. Side mask 0b100 has bit 2 set, so with campaign number
    // 7 the briefing names become FON2_07 and VOICE2_07.
    CueInputs in{.screen = 0,
                 .game_in_progress = false,
                 .video_playing = false,
                 .music = Music::Cd,
                 .side_mask = 0b100,
                 .campaign_number = 7,
                 .sounds = &sounds,
                 .briefing = &briefing,
                 .audio = &audio,
                 .music_sink = &music,
                 .now = CueClock::time_point{}};

    // Moves the clock first, then updates once. Nothing is mixed, so a started sound never plays
    // to its end in these tests.
    void frame(CueClock::duration later = 16ms) {
        in.now += later;
        update_background_cue(state, in);
    }
    std::string current() const { return state.current.value_or("(none)"); }
};

// Two digits is a minimum width: 7 is padded to 07, while 123 is kept whole.
TEST(BackgroundCue, NamesCarryTheSideAndTwoDigitsOfTheMission) {
    EXPECT_EQ(cue_name("FON", 2, 7), "FON2_07");
    EXPECT_EQ(cue_name("VOICE", 0, 0), "VOICE0_00");
    EXPECT_EQ(cue_name("FON", 7, 123), "FON7_123");
}

TEST(BackgroundCue, MenuMusicLoopsAcrossMenuScreensAndPausesTheMusic) {
    Front f;
    f.frame();
    EXPECT_EQ(f.current(), "mus_menu");
    ASSERT_TRUE(f.state.sink);
    EXPECT_FLOAT_EQ(f.state.sink->volume(), 0.7f);
    EXPECT_TRUE(f.music.paused());
    // A marker volume shows the sink is the same one after the move.
    f.state.sink->set_volume(0.25f);
    f.in.screen = 1;
    f.frame();
    EXPECT_EQ(f.current(), "mus_menu");
    EXPECT_FLOAT_EQ(f.state.sink->volume(), 0.25f);

    // A game starting stops the cue and resumes the music.
    f.in.game_in_progress = true;
    f.frame();
    EXPECT_FALSE(f.state.sink);
    EXPECT_EQ(f.current(), "(none)");
    EXPECT_FALSE(f.music.paused());
}

// The first briefing frame starts the loop and the wait. At 2999 ms it still waits, at 3000 ms the
// narration falls due, and only the following frame plays it, so no effect is active yet in the
// Due frame.
TEST(BackgroundCue, TheBriefingLoopsAtOnceAndNarratesOnceThreeSecondsLater) {
    Front f;
    f.in.screen = kBriefingScreen;
    f.frame(0ms);
    EXPECT_EQ(f.current(), "FON2_07");
    EXPECT_EQ(f.state.stage, NarrationStage::Waiting);
    f.frame(2999ms);
    EXPECT_EQ(f.state.stage, NarrationStage::Waiting);
    f.frame(1ms);
    EXPECT_EQ(f.state.stage, NarrationStage::Due);
    EXPECT_TRUE(f.audio.active.empty());
    f.frame();
    EXPECT_EQ(f.state.stage, NarrationStage::Done);
    ASSERT_EQ(f.audio.active.size(), 1u);
    EXPECT_TRUE(f.audio.cache.contains("VOICE2_07"));
    // 300 frames of 16 ms are 4.8 seconds, longer than the three-second wait, so a timer that
    // started over would have shown itself. The cache size of 1 also shows that the loop is not
    // stored among the effects.
    for (int i = 0; i < 300; ++i)
        f.frame();
    EXPECT_EQ(f.audio.cache.size(), 1u);
    EXPECT_LE(f.audio.active.size(), 1u);

    // Leaving and coming back narrates again.
    f.in.screen = 0;
    f.frame();
    EXPECT_EQ(f.current(), "mus_menu");
    // The timer must be cleared on leaving, so that the next visit starts a full wait of its own.
    EXPECT_FALSE(f.state.narration_timer);
    f.in.screen = kBriefingScreen;
    f.frame();
    EXPECT_EQ(f.state.stage, NarrationStage::Waiting);
    EXPECT_EQ(f.current(), "FON2_07");
}

TEST(BackgroundCue, BriefingChoicesFallBackInOrder) {
    struct Row {
        const char* label;
        std::uint8_t side_mask;
        std::optional<std::uint32_t> campaign;
        bool with_briefing;
        bool with_audio;
        Music music;
        const char* cue;
    };
    // Mask 0b1100 has bits 2 and 3 set and the lower one wins, giving side 2. Mask 0b1 with
    // campaign 3 asks for FON0_03, and with no campaign for FON0_00; the archive has neither, so
    // both end at FON000. Menu music is reached only when there is no briefing archive.
    const Row rows[] = {
        {"own loop", 0b100, 7, true, true, Music::Cd, "FON2_07"},
        {"lowest set bit", 0b1100, 7, true, true, Music::Cd, "FON2_07"},
        {"own loop missing: FON000", 0b1, 3, true, true, Music::Cd, "FON000"},
        {"custom mission ends in _00", 0b1, std::nullopt, true, true, Music::Cd, "FON000"},
        {"no side: FON000", 0, 7, true, true, Music::Cd, "FON000"},
        {"no briefing archive: menu music", 0b100, 7, false, true, Music::Cd, "mus_menu"},
        {"music None still loops the briefing", 0b100, 7, true, true, Music::None, "FON2_07"},
        {"no Audio: nothing", 0b100, 7, true, false, Music::Midi, "(none)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Front f;
        f.in.screen = kBriefingScreen;
        f.in.side_mask = row.side_mask;
        f.in.campaign_number = row.campaign;
        f.in.briefing = row.with_briefing ? &f.briefing : nullptr;
        f.in.audio = row.with_audio ? &f.audio : nullptr;
        f.in.music = row.music;
        f.frame();
        EXPECT_EQ(f.current(), row.cue);
        // The flag marks menu music that was wanted but could not start. Of these rows only the
        // one without Audio gets there.
        EXPECT_EQ(f.state.menu_music_unavailable, !row.with_audio && row.music != Music::None);
    }
}

TEST(BackgroundCue, TheNarrationOfACustomMissionAndNoneWithoutASide) {
    // Without a campaign number the mission counts as 0, so mask 0b1 asks for VOICE0_00. An empty
    // mask has no side to name, yet the narration still reaches Done, so it is not attempted again
    // on later frames.
    for (const std::uint8_t mask : {std::uint8_t{0b1}, std::uint8_t{0}}) {
        Front f;
        f.in.screen = kBriefingScreen;
        f.in.side_mask = mask;
        f.in.campaign_number.reset();
        f.frame();
        f.frame(3s);
        f.frame();
        EXPECT_EQ(f.state.stage, NarrationStage::Done);
        EXPECT_EQ(f.audio.cache.contains("VOICE0_00"), mask != 0);
    }
}

// Muting does not hold back the loop: its sink exists and runs at volume 0. The narration is a
// one-time effect and is skipped altogether.
TEST(BackgroundCue, MutedLoopsAreSilentAndTheNarrationIsNotPlayed) {
    Front f;
    f.audio.muted = true;
    f.in.screen = kBriefingScreen;
    f.frame();
    ASSERT_TRUE(f.state.sink);
    EXPECT_EQ(f.state.sink->volume(), 0.0f);
    f.frame(3s);
    f.frame();
    EXPECT_TRUE(f.audio.active.empty());
}

TEST(BackgroundCue, MenuMusicThatFailsIsNotTriedAgain) {
    Front f;
    // Replaces the archive in place, so the pointer in the inputs now sees one without mus_menu.
    // With no cue playing, the music must not be paused.
    f.sounds = archive_of(f.dir, "other", {steady_sound("unrelated")});
    f.frame();
    EXPECT_TRUE(f.state.menu_music_unavailable);
    EXPECT_FALSE(f.music.paused());
    // The tune is available again, but the flag set by the first failure stops another attempt.
    f.sounds = archive_of(f.dir, "again", {steady_sound("mus_menu")});
    f.frame();
    EXPECT_EQ(f.current(), "(none)");

    // With Music::None nothing is tried, so nothing is marked as failed either.
    Front none;
    none.in.music = Music::None;
    none.frame();
    EXPECT_EQ(none.current(), "(none)");
    EXPECT_FALSE(none.state.menu_music_unavailable);
}

// A loop that exists but cannot be loaded does not fall back to FON000 as a missing one does: the
// briefing stays silent. Five frames print one line, and leaving the screen clears that memory, so
// the second visit prints it once more.
TEST(BackgroundCue, ABrokenBriefingLoopIsRetriedEveryFrameButReportedOncePerVisit) {
    Front f;
    f.in.screen = kBriefingScreen;
    f.in.side_mask = 0b10;
    f.in.campaign_number = 5;
    for (int visit = 0; visit < 2; ++visit) {
        testing::internal::CaptureStderr();
        for (int i = 0; i < 5; ++i)
            f.frame();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "could not load sound FON1_05: sample rate 0\n");
        EXPECT_EQ(f.current(), "(none)");
        EXPECT_FALSE(f.state.menu_music_unavailable);
        f.in.screen = 0;
        f.frame();
        EXPECT_EQ(f.current(), "mus_menu");
        f.in.screen = kBriefingScreen;
    }
}

TEST(BackgroundCue, AFilmStopsTheCueAndTheMusicGoesOn) {
    Front f;
    f.frame();
    EXPECT_TRUE(f.music.paused());
    // Stops the cue straight away, without waiting for an update, and resumes the music sink that
    // the cue had paused.
    stop_background_cue(f.state, &f.music);
    EXPECT_FALSE(f.state.sink);
    EXPECT_FALSE(f.music.paused());
    // While the film plays an update must not start the cue again; the first frame after it does.
    f.in.video_playing = true;
    f.frame();
    EXPECT_EQ(f.current(), "(none)");
    f.in.video_playing = false;
    f.frame();
    EXPECT_EQ(f.current(), "mus_menu");
}

} // namespace
} // namespace saltmarch
