// The screens' list builders on folders made for the test.

#include "game/app/app.hpp"
#include "game/app/list_builders.hpp"
#include "game/app/saving.hpp"
#include "tests/game/app/app_world.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace saltmarch {
namespace {

// The pairs are a mission index and a number of seats, so {1, 4} becomes Duel's row with four. The
// rows keep the order of the pairs, not that of the missions.
TEST(ListBuilders, AMultiplayerRowIsTheTitleAndItsSeats) {
    App app;
    app.missions = {"miss001", "duel"};
    app.mission_titles = {"The Isles", "Duel"};
    EXPECT_EQ(build_menu_rows(app, {{1, 4}, {0, 2}}),
              (std::vector<std::string>{"Duel  (up to 4)", "The Isles  (up to 2)"}));
    // Index 7 lies past the two missions and is left out of the names, so this list can be shorter
    // than what was asked for.
    EXPECT_EQ(build_menu_lines(app, {1, 0, 7}), (std::vector<std::string>{"duel", "miss001"}));
}

TEST(ListBuilders, OnlyRegularFilesAndExactlyJsonAreSavedGames) {
    test::AppWorld world;
    auto app = world.make();
    app->save_name = "kept";
    save_game(*app);
    const auto saves = world.data / "saves";
    // A directory with a fitting name must not be taken for a saved game.
    std::filesystem::create_directories(saves / "folder.json");
    std::filesystem::copy_file(saves / "kept.json", saves / "quick.JSON");
    // The two files count here whatever the case of their extension; the load list below takes
    // just the exact ".json", so quick.JSON drops out.
    const auto entries = collect_save_entries(saves);
    EXPECT_EQ(entries.size(), 2U);
    const auto loads = collect_load_entries(saves);
    ASSERT_EQ(loads.size(), 1U);
    EXPECT_EQ(loads.front().name, "kept");
}

TEST(ListBuilders, TrackFilesAreKnownByExtensionInAnyCaseAndByNumber) {
    test::TempDir dir;
    for (const char* name :
         {"Track02.FLAC", "Track02.flac", "track3.Ogg", "Intro.wav", "Track04.mp3"})
        std::ofstream(dir / name) << "x";
    auto tracks = collect_track_files(dir.path());
    // A directory is read in no fixed order, so the list is sorted before its places are compared.
    std::ranges::sort(tracks);
    ASSERT_EQ(tracks.size(), 3U);
    EXPECT_EQ(tracks[0].first, 2U);
    EXPECT_EQ(tracks[1].first, 2U);
    EXPECT_EQ(tracks[2].first, 3U);
}

TEST(ListBuilders, PanelIconsGoFourToARow) {
    const std::vector<bool> shown{true, false, true, true, true, true, true};
    // Columns are 48 apart from 9 and rows 51 apart from 210: icon 2 stands at 9 + 2 * 48 = 105,
    // and icon 4 wraps to the first column of the next row.
    EXPECT_EQ(layout_panel_icons(shown, 2, 3),
              (std::vector<PanelIcon>{{2, 105, 210}, {3, 153, 210}, {4, 9, 261}}));
}

} // namespace
} // namespace saltmarch
