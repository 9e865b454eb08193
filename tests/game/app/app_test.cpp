// The application record as the constructor leaves it on the synthetic
// world: the mission list, the game id, the campaign bit, the intro films,
// the menus and the music.

#include "game/app/app.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/audio/music.hpp"
#include "game/saved/save_game.hpp"
#include "game/saved/snapshot.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/settings_panel.hpp"
#include "tests/game/app/app_world.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace saltmarch {
namespace {

// Times before 1970 count as 1970, so -5 s gives the same id as 0. Each whole millisecond is
// 10,000 steps, the steps from 1601 to 1970 are added, and the low 32 bits are kept. 2^32 steps
// last about 429 seconds, so the id wraps round that often and does not rise steadily with time.
TEST(GameId, IsTheTimeIn100NanosecondStepsSince1601CutToMilliseconds) {
    struct Row {
        std::int64_t unix_ns;
        std::uint32_t id;
    };
    for (const Row row : {
             Row{-5'000'000'000, 3577643008U},
             Row{0, 3577643008U},
             // 1 ms: 10 000 steps; 999 999 ns more is cut.
             Row{1'999'999, 3577643008U + 10'000U},
             // 2024-03-05 09:07:00 UTC.
             Row{1'709'629'620'000'000'000,
                 static_cast<std::uint32_t>(
                     (1'709'629'620'000ULL * 10'000ULL + 116'444'736'000'000'000ULL) &
                     0xFFFFFFFFULL)},
         })
        EXPECT_EQ(game_id_at(row.unix_ns), row.id) << row.unix_ns;
}

// The name has to be miss followed by exactly three digits: miss912 gives 1 << 9 = 512. Other
// names give 0, which no campaign name can produce.
TEST(CampaignBit, IsOneShiftedByTheFirstDigitOfACampaignName) {
    struct Row {
        const char* name;
        std::uint32_t bit;
    };
    for (const Row row :
         {Row{"miss107", 2}, Row{"miss004", 1}, Row{"miss912", 512}, Row{"miss12", 0},
          Row{"miss1234", 0}, Row{"mist107", 0}, Row{"miss1a7", 0}, Row{"two_sides", 0}})
        EXPECT_EQ(campaign_bit(row.name), row.bit) << row.name;
}

TEST(AppConstruction, ACommandLineStartPlaysAtOnceWithTheCampaignBit) {
    test::AppWorld world;
    *world.unix_ns = -1;
    // false starts the mission directly, without the main menu. The clock stands just before 1970,
    // so the expected id is the one for time 0.
    const auto app = world.make("miss004", false);
    EXPECT_EQ(app->game.scene->mission.mission, "miss004");
    EXPECT_EQ(app->front.screen.screen, MenuScreen::None);
    EXPECT_TRUE(app->game.in_game);
    EXPECT_TRUE(app->game.awaiting_begin);
    EXPECT_EQ(app->game.campaign_mask, 1U);
    EXPECT_EQ(app->game.game_id, 3577643008U);
    EXPECT_TRUE(app->media.intro_videos.empty());
    EXPECT_EQ(app->game.pending_confirm, ConfirmBox::None);
    // Titles and flags are lists beside the missions, one element for each, so their lengths have
    // to agree.
    EXPECT_EQ(app->front.mission_titles.size(), app->front.missions.size());
    EXPECT_EQ(app->front.mission_flags.size(), app->front.missions.size());
    ASSERT_NE(app->front.menus, nullptr);
    // The lists are read as at every start: a single mission's objective
    // lines are there at once.
    EXPECT_FALSE(world.make("single01", false)->game.task_lines.empty());
}

TEST(AppConstruction, TheMenusStartHasNoCampaignBitAndQueuesTheFilmsFound) {
    test::AppWorld world;
    // The two films are copies of one the world already has, as only their names matter. They are
    // found in either case, queued with the logo first, and keep their spelling on disk.
    std::filesystem::create_directories(world.data / "video");
    for (const char* name : {"LOGO2.AVI", "title.avi"})
        std::filesystem::copy_file(world.data / "video" / "mis000.avi",
                                   world.data / "video" / name);
    const auto app = world.make("miss004", true);
    EXPECT_EQ(app->front.screen.screen, MenuScreen::Main);
    EXPECT_FALSE(app->game.in_game);
    EXPECT_EQ(app->game.campaign_mask, 0U);
    ASSERT_EQ(app->media.intro_videos.size(), 2U);
    EXPECT_EQ(app->media.intro_videos[0].filename(), "LOGO2.AVI");
    EXPECT_EQ(app->media.intro_videos[1].filename(), "title.avi");

    StartOptions no_intro;
    no_intro.intro = false;
    EXPECT_TRUE(world.make("miss004", true, no_intro)->media.intro_videos.empty());
}

TEST(AppConstruction, ASavedGameKeepsItsIdAndOneWithoutGetsOneFromTheClock) {
    test::AppWorld world;
    *world.unix_ns = 1'000'000'000;
    // A snapshot needs a built scene, so this app is made just to take the saves from. A saved id
    // wins over the clock, and a loaded game does not wait to begin as a new one does.
    const auto first = world.make("two_sides", false);
    for (const std::optional<std::uint32_t> id :
         {std::optional<std::uint32_t>{77}, std::optional<std::uint32_t>{}}) {
        auto saved = std::make_unique<SaveGame>(snapshot_scene(*first->game.scene));
        saved->game_id = id;
        auto app = world.try_make("two_sides", false, {}, std::move(saved));
        ASSERT_TRUE(app) << app.error().joined();
        EXPECT_EQ((*app)->game.game_id, id.value_or(game_id_at(1'000'000'000)));
        EXPECT_FALSE((*app)->game.awaiting_begin);
    }
}

TEST(AppConstruction, WithoutMenusItStillStartsAndSaysWhy) {
    test::WorldOptions options;
    // Without this the menus cannot be read. The app still starts, so code that uses front.menus
    // has to expect null.
    options.controlm = false;
    test::AppWorld world(options);
    const auto app = world.make("two_sides", true);
    EXPECT_EQ(app->front.menus, nullptr);
    EXPECT_TRUE(world.errors.str().starts_with("no menus: ")) << world.errors.str();
}

TEST(AppConstruction, TheTableTitlesAreReadWhateverTheFileNamesCase) {
    struct Row {
        const char* name;
        std::string bytes;
        TableTitles titles;
    };
    // The length is given because the text contains NUL bytes, where a plain C string would end: 4
    // bytes of mask, 6 letters and a closing NUL make 11.
    const std::string aegean(std::string("\x01\0\0\0Aegean\0", 11));
    for (const Row& row : {Row{"id_cd.dsk", aegean, {{"Aegean", "", "", ""}, 0x01}},
                           Row{"ID_CD.DSK", aegean, {{"Aegean", "", "", ""}, 0x01}},
                           // Below four bytes the file says nothing, mask 0.
                           Row{"Id_Cd.Dsk", std::string("\x01\0\0", 3), {}}}) {
        SCOPED_TRACE(row.name);
        test::AppWorld world;
        // The world's own file is removed first, so the new one is the only candidate on a
        // case-sensitive file system. The stream is a temporary that closes at the end of its
        // statement, so the bytes are written before make reads them.
        std::filesystem::remove(world.data / "id_cd.dsk");
        std::ofstream(world.data / row.name, std::ios::binary) << row.bytes;
        EXPECT_EQ(world.make()->front.table_titles, row.titles);
    }
}

TEST(AppConstruction, AMissionThatDoesNotBuildOrAStartPastTheListFails) {
    test::AppWorld world;
    // The mission loses its file but is still named in the list, and names.size() - 1 starts
    // exactly that one.
    std::filesystem::remove(world.data / "empty_sea.dkx");
    auto data_set = open_game_data(world.data);
    ASSERT_TRUE(data_set);
    auto names = world.missions();
    names.push_back("empty_sea");
    auto broken = make_app(std::make_unique<GameData>(std::move(*data_set)), names,
                           names.size() - 1, View{}, {}, nullptr, false, world.services());
    EXPECT_FALSE(broken);

    // make_app took over the first data set, so the second call needs its own. The start index
    // counts from 0 and the message from 1, so index 99 is reported as mission 100.
    auto again = open_game_data(world.data);
    ASSERT_TRUE(again);
    auto past = make_app(std::make_unique<GameData>(std::move(*again)), world.missions(), 99,
                         View{}, {}, nullptr, false, world.services());
    ASSERT_FALSE(past);
    EXPECT_NE(past.error().joined().find("no mission 100"), std::string::npos)
        << past.error().joined();
}

TEST(AppMusic, ThreeCdTracksAreTrack2To4WhateverTheirNumbers) {
    SALTMARCH_NEED_ORACLE(test::run_command("command -v ffmpeg >/dev/null") == 0, "ffmpeg");
    test::AppWorld world;
    const auto folder = world.data / "cdaudio";
    std::filesystem::create_directories(folder);
    // The gaps in the numbers are needed: titles count up from 2 by position, so Track05 becomes
    // Track 3 and Track09 becomes Track 4.
    for (const char* name : {"Track03.wav", "Track05.wav", "Track09.wav"})
        ASSERT_TRUE(test::run_ffmpeg(
            fmt::format("-f lavfi -i sine=frequency=440:duration=0.2 -ar 44100 -ac 2 {}",
                        (folder / name).string())));
    const auto app = world.make();
    EXPECT_EQ(app->media.music_titles, (std::vector<std::string>{"Track 2", "Track 3", "Track 4"}));
    ASSERT_NE(app->media.music_player, nullptr);
    EXPECT_TRUE(std::holds_alternative<CdTracks>(*app->media.music_player));
}

TEST(AppMusic, AnEmptyCdFolderFallsThroughToTheTunesSilently) {
    const bool sound_font = std::filesystem::exists("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    SALTMARCH_NEED_ORACLE(sound_font, "fluid-soundfont-gm");
    test::AppWorld world;
    // The folder exists but has no tracks, which counts as having no CD music and is not reported
    // as an error.
    std::filesystem::create_directories(world.data / "cdaudio");
    const auto app = world.make();
    EXPECT_EQ(app->media.music_titles, (std::vector<std::string>{"harrow1"}));
    ASSERT_NE(app->media.music_player, nullptr);
    EXPECT_TRUE(std::holds_alternative<MidiTunes>(*app->media.music_player));
    EXPECT_EQ(world.errors.str(), "");
}

TEST(AppMusic, NoneLeavesNoPlayerAndNoSoundLeavesNoMusic) {
    test::AppWorld world;
    auto app = world.make();
    // The player is dropped by hand, so the null checked below shows that start_music did not make
    // a new one.
    app->media.music_player.reset();
    app->game.panels.music = Music::None;
    start_music(app->media, app->game, *app->game_data, app->data_folder, app->err());
    EXPECT_EQ(app->media.music_player, nullptr);
    EXPECT_TRUE(app->media.music_titles.empty());

    // With sound off there is no audio object at all, and so neither a player nor titles.
    world.sound = false;
    const auto silent = world.make();
    EXPECT_EQ(silent->media.audio, nullptr);
    EXPECT_EQ(silent->media.music_player, nullptr);
    EXPECT_TRUE(silent->media.music_titles.empty());
}

} // namespace
} // namespace saltmarch
