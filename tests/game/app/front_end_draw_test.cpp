// The lists the front-end screens and the file panel show, read again from
// the data folder, and the front-end screen of the record drawn.

#include "game/app/app.hpp"
#include "game/app/campaign_report.hpp"
#include "game/app/front_end_draw.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/menus/menu_drawing.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/assets/game_data.hpp"
#include "game/render/canvas.hpp"
#include "game/saved/report_body.hpp"
#include "game/saved/save_file.hpp"
#include "tests/support/save_game_samples.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// The mission is the one thing that differs between the saved games written here, so a listed
// entry can be recognised by it. A failed ASSERT leaves this helper only.
void write_save(const fs::path& path, const std::string& mission) {
    SaveGame save = test::minimal_save_game();
    save.mission = mission;
    ASSERT_TRUE(write_save_file(save, path, false));
}

// Makes the folders on the way first, and writes in binary so that the bytes reach the file
// unchanged.
void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> labels(const App& app) {
    std::vector<std::string> out;
    for (const SavedGameEntry& game : app.front.saved_games)
        out.push_back(game.label);
    return out;
}

TEST(RefreshLists, SavedGamesByLabelIgnoringCase) {
    test::TempDir dir;
    // The application has no game data, so refresh_lists is given a null pointer for it and still
    // has to list the saved games.
    App app;
    app.data_folder = dir.path();
    const fs::path saves = dir / "saves";
    // Seven entries end up in the folder and three are listed. The extension has to be ".json" in
    // small letters, which leaves out "c.JSON" and "quick.JSON" although both hold readable saved
    // games.
    write_save(saves / "b.json", "single01");
    write_save(saves / "A.json", "miss000");
    write_save(saves / "c.JSON", "battle01");
    write_bytes(saves / "broken.json", {'{', 'x'});
    write_bytes(saves / "notes.txt", {'h', 'i'});
    // Only regular files: a folder named like a saved game is not listed.
    fs::create_directories(saves / "folder.json");
    fs::copy_file(saves / "b.json", saves / "quick.JSON");
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    // The file that does not read is listed too, marked with its reason.
    const std::vector<std::string> listed = labels(app);
    ASSERT_EQ(listed.size(), 3U);
    EXPECT_EQ(listed[0], "A");
    EXPECT_EQ(listed[1], "b");
    // "broken" comes after "b" because a label that is the beginning of another sorts first.
    EXPECT_TRUE(listed[2].starts_with("broken (cannot be read: not a saved game: ")) << listed[2];
    EXPECT_EQ(app.front.save_names, listed);
    EXPECT_EQ(app.front.saved_games[0].mission, "miss000");
    EXPECT_EQ(app.front.saved_games[1].path, saves / "b.json");
    // An entry that could not be read has no mission to give, so the field stays empty.
    EXPECT_EQ(app.front.saved_games[2].mission, "");
    // A missing MISSIONS folder: no reports, nothing said.
    EXPECT_TRUE(app.front.start_reports.empty());
    EXPECT_EQ(app.front.chosen_save, std::nullopt);
}

TEST(RefreshLists, EqualLabelsKeepTheirFilesNameOrder) {
    test::TempDir dir;
    App app;
    app.data_folder = dir.path();
    const fs::path saves = dir / "saves";
    // Four separate files where the file system tells capitals from small letters, as this test
    // needs. Their labels are equal once case is ignored, so only the rule for ties decides the
    // order.
    for (const char* name : {"Harbour", "hARBOUR", "HARBOUR", "harbour"})
        write_save(saves / fmt::format("{}.json", name), "single01");
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    // By bytes, capitals first, whatever order the folder keeps them in.
    EXPECT_EQ(labels(app), (std::vector<std::string>{"HARBOUR", "Harbour", "hARBOUR", "harbour"}));
}

TEST(RefreshLists, TheSelectionFollowsItsFile) {
    test::TempDir dir;
    App app;
    app.data_folder = dir.path();
    const fs::path saves = dir / "saves";
    write_save(saves / "delta.json", "single01");
    write_save(saves / "gamma.json", "single01");
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    app.front.chosen_save = 1; // gamma
    // "alpha" sorts ahead of both, so the chosen file moves from index 1 to 2. An index simply
    // kept would now point at "delta".
    write_save(saves / "alpha.json", "single01");
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    EXPECT_EQ(labels(app), (std::vector<std::string>{"alpha", "delta", "gamma"}));
    EXPECT_EQ(app.front.chosen_save, 2u);
    // With its file gone the selection is emptied, not passed on to a neighbour.
    fs::remove(saves / "gamma.json");
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    EXPECT_EQ(app.front.chosen_save, std::nullopt);
    // There is no entry 9 in a list of two, so no file can be followed, and the result must be no
    // selection.
    app.front.chosen_save = 9; // outside the old list
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    EXPECT_EQ(app.front.chosen_save, std::nullopt);
    // The file panel's first row stays within 16 rows of the end.
    for (int i = 0; i < 20; ++i)
        write_save(saves / fmt::format("s{:02}.json", i), "single01");
    app.front.save_scroll = 50;
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    // "alpha", "delta" and the twenty new files make 22 entries, so the scroll of 50 is cut back
    // to 22 - 16 = 6.
    EXPECT_EQ(app.front.save_scroll, app.front.saved_games.size() - 16);
}

TEST(RefreshLists, StartReportsInPathOrderDatedByTheirFiles) {
    // The reports are dated by their files' modification times, which the test sets with the touch
    // command, so it asks for that tool first.
    const bool touch = test::run_command("touch --version >/dev/null 2>&1") == 0;
    SALTMARCH_NEED_ORACLE(touch, "coreutils");
    test::TempDir dir;
    struct Case {
        const char* label;
        std::optional<std::string> order;
        std::string date;
    };
    // String 10000 chooses the order of the date: of these four cases only "1" puts the day first.
    // A string that is absent, empty or "0" gives the month first.
    const Case cases[] = {
        {"no string 10000", std::nullopt, "03/14/2024, 09:26"},
        {"an empty one", "", "03/14/2024, 09:26"},
        {"starting with 0", "0", "03/14/2024, 09:26"},
        {"day first", "1", "14/03/2024, 09:26"},
    };
    const fs::path reports = dir / "saves" / "MISSIONS";
    ReportBody body;
    body.mission = 3;
    // Number 04 is written before 02, so the order expected below cannot come from the order of
    // writing. The first argument is the difficulty in the label: 2 shows string 108, "Hard", and
    // 0 below shows string 106, "Easy".
    write_bytes(reports / "SAVE_MISSION_04.RPM", report_bytes(2, body));
    body.mission = 1;
    write_bytes(reports / "SAVE_MISSION_02.RPM", report_bytes(0, body));
    // Unlike a saved game, a report that cannot be read gets no entry at all; nor does the folder
    // with a report's name below.
    write_bytes(reports / "SAVE_MISSION_03.RPM", {'R', 'X'});
    fs::create_directories(reports / "folder.RPM");
    // The time is set in UTC and the labels expect the same 09:26, with the 53 seconds left off.
    ASSERT_EQ(test::run_command(fmt::format("TZ=UTC touch -d '2024-03-14 09:26:53' '{}' '{}'",
                                            (reports / "SAVE_MISSION_04.RPM").string(),
                                            (reports / "SAVE_MISSION_02.RPM").string())),
              0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new application for each case, so that no string 10000 is carried over from the case
        // before.
        App app;
        app.data_folder = dir.path();
        app.game_data = std::make_unique<GameData>();
        app.game_data->strings[106] = "Easy";
        app.game_data->strings[108] = "Hard";
        // Setting nothing in the first case keeps a string that does not exist apart from one that
        // is empty.
        if (c.order) app.game_data->strings[10000] = *c.order;
        refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
        ASSERT_EQ(app.front.start_reports.size(), 2u);
        EXPECT_EQ(app.front.start_reports[0].label, fmt::format("MISSION_02  [{}, Easy]", c.date));
        EXPECT_EQ(app.front.start_reports[0].mission, 1u);
        EXPECT_EQ(app.front.start_reports[1].label, fmt::format("MISSION_04  [{}, Hard]", c.date));
        EXPECT_EQ(app.front.start_reports[1].path, reports / "SAVE_MISSION_04.RPM");
    }
}

TEST(RefreshLists, FilesPastTheLimitsAreNotRead) {
    test::TempDir dir;
    App app;
    app.data_folder = dir.path();
    const fs::path saves = dir / "saves";
    write_save(saves / "kept.json", "single01");
    write_save(saves / "huge.json", "single01");
    // The file was a good saved game before it was stretched to one byte past the limit, so its
    // size is the reason to refuse it.
    fs::resize_file(saves / "huge.json", unpacked_save_limit + 1);
    write_bytes(saves / "MISSIONS" / "SAVE_MISSION_01.RPM", report_bytes(1, ReportBody{}));
    // The limit for reports is 16 << 20, or 16777216 bytes, and this file is one byte larger. It
    // is passed over without an entry, while the oversized saved game is listed with its reason.
    fs::resize_file(saves / "MISSIONS" / "SAVE_MISSION_01.RPM", (std::size_t{16} << 20) + 1);
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    // The saved game past its limit is not read: it is listed with the reason.
    const std::vector<std::string> listed = labels(app);
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_TRUE(listed[0].starts_with("huge (cannot be read: ")) << listed[0];
    EXPECT_NE(listed[0].find(fmt::format("larger than {} bytes", unpacked_save_limit)),
              std::string::npos)
        << listed[0];
    EXPECT_EQ(app.front.saved_games[0].mission, "");
    EXPECT_EQ(listed[1], "kept");
    EXPECT_TRUE(app.front.start_reports.empty());
}

TEST(MenuOfTheRecord, DrawsItsScreenOrBlack) {
    App app;
    Canvas canvas = make_canvas(800, 600);
    // Filled with something other than black, so the check below passes only if draw_menu really
    // paints the canvas when no menus are loaded.
    std::ranges::fill(canvas.pixels, 7u);
    draw_menu(app.front, app.game, app.win, app.game_data.get(), canvas);
    EXPECT_TRUE(std::ranges::all_of(canvas.pixels, [](std::uint32_t p) { return p == 0; }));
    const test::SyntheticGame game;
    auto menus = load_menus(game.data, '0');
    ASSERT_TRUE(menus);
    app.front.menus = std::make_unique<Menus>(std::move(*menus));
    app.front.screen = {MenuScreen::Main};
    // The record's screen as its page draws, the pointer brought into the
    // menu canvas: at 1280 × 720 the canvas lies 160 pixels in at 1.2.
    struct Case {
        std::optional<WindowPoint> pointer;
        std::optional<std::uint64_t> pressed;
        std::optional<Point> menu_pointer;
    };
    // The scale is the smaller of 1280 / 800 and 720 / 600, which is 1.2. The menu is then 960
    // pixels wide and leaves (1280 - 960) / 2 = 160 on each side, so the window point (246.4,
    // 280.8) is the menu point (72, 234).
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {WindowPoint{160 + 72 * 1.2, 234 * 1.2}, std::nullopt, Point{72, 234}},
        {std::nullopt, 2, std::nullopt},
    };
    Canvas wide = make_canvas(1280, 720);
    for (const Case& c : cases) {
        app.win.pointer = c.pointer;
        app.front.pressed_button = c.pressed;
        draw_menu(app.front, app.game, app.win, app.game_data.get(), wide);
        Canvas want = make_canvas(1280, 720);
        std::optional<std::size_t> pressed;
        if (c.pressed) pressed = static_cast<std::size_t>(*c.pressed);
        // The expected picture comes from the overload that takes a finished page, with the
        // pointer already in menu coordinates. The comparison therefore tests how the other
        // overload picks the page, converts the pointer and passes on the pressed button.
        draw_menu(*app.front.menus, want,
                  build_page(app.front, app.game, app.win, app.game_data.get(), app.front.screen),
                  pressed, c.menu_pointer);
        EXPECT_EQ(wide.pixels, want.pixels);
    }
    // The hovered frame differs from the resting one.
    app.win.pointer = cases[1].pointer;
    draw_menu(app.front, app.game, app.win, app.game_data.get(), wide);
    Canvas resting = make_canvas(1280, 720);
    draw_menu(*app.front.menus, resting,
              build_page(app.front, app.game, app.win, app.game_data.get(), app.front.screen),
              std::nullopt, std::nullopt);
    EXPECT_NE(wide.pixels, resting.pixels);
}

} // namespace
} // namespace saltmarch
