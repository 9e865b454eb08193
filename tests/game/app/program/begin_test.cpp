// The real program in a virtual display, begun, held and answered as a
// person would: a mission waits under its begin overlay until a click, Alt+B
// shows the overlay again and holds the game, Enter resumes; the question
// box answers No and Yes where they are drawn; each arrow key scrolls the
// view, which opens on the player's ships; without --window the window fits
// the screen. Every position comes from the window's size and the screen
// layout; the ticks from the quick saves.

#include "game/render/overview.hpp"
#include "game/render/screen_layout.hpp"
#include "game/ui/interface_parts.hpp"
#include "game/ui/ui.hpp"
#include "tests/game/app/program/program_run.hpp"
#include "tests/game/app/program/world_ui.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

struct Point2 {
    double x = 0, y = 0;
};

std::string json_point(Point2 p) {
    return fmt::format("[{}, {}]", p.x, p.y);
}

std::string json_rect(double x, double y, double w, double h) {
    return fmt::format("[{}, {}, {}, {}]", x, y, w, h);
}

// Where a picture of the interface lies, or the size the hit tests take
// without it.
std::pair<double, double> picture_size(const std::optional<Image>& image, double w, double h) {
    if (!image) return {w, h};
    return {static_cast<double>(image->width), static_cast<double>(image->height)};
}

// What a walk of the session script needs of the game screen of a window
// of `width` × `height` showing a map of `cells` × `cells`.
std::string screen_plan(const Ui& ui, std::uint32_t width, std::uint32_t height,
                        std::uint32_t cells_w, std::uint32_t cells_h) {
    const ScreenHoles holes{
        .view_hole = {ui.view_hole.x, ui.view_hole.y, ui.view_hole.width, ui.view_hole.height},
        .overview_hole = {ui.lmap_hole.x, ui.lmap_hole.y, ui.lmap_hole.width, ui.lmap_hole.height}};
    const MapExtent map{.map_width = cells_w * 64,
                        .map_height = cells_h * 64,
                        .overview_width = cells_w * 8,
                        .overview_height = cells_h * 8,
                        .overview_origin = {0, 0}};
    const ScreenLayout layout = screen_layout(holes, width, height, View{}, map, false, false);
    const ViewRect view = view_rect(layout);
    const double z = layout.zoom;
    const double s = text_scale(layout.zoom);
    // The begin overlay is centred in the map view, its text as wide as
    // three fifths of it (200 text pixels at the least), with a darkened
    // margin of 12 text pixels around: a patch of the left margin at the
    // middle's height, which no text reaches however many lines the goals
    // take.
    const double tw = std::max(std::floor(view.width * 3.0 / 5.0), 200.0 * s);
    const double mid = view.y + view.height / 2.0;
    const double ox = view.x + std::max(view.width - tw, 0.0) / 2.0;
    const double margin = 12.0 * s;
    // The question box, centred in the map view, its buttons at (7, 152) and
    // (99, 152) of it.
    const PanelImages& images = ui.panel_images;
    const auto [bw, bh] = picture_size(images.message_back, 205, 197);
    const double bx = view.x + (view.width - bw * z) / 2.0;
    const double by = view.y + (view.height - bh * z) / 2.0;
    const auto [yw, yh] = picture_size(images.message_buttons[1][0], 91, 46);
    const auto [nw, nh] = picture_size(images.message_buttons[2][0], 91, 46);
    // The file tab and its Restart button on the control bar.
    const auto [rw, rh] = picture_size(images.restart_button[0], 22, 22);
    return fmt::format(
        R"("size": [{}, {}], "view_centre": {}, "overlay": {},
"box_drawn": {}, "yes_centre": {}, "no_centre": {}, "no_button": {},
"file_tab": {}, "restart": {}, "overview": {}, "overview_cell": {},
"camera_colour": [{}, {}, {}])",
        width, height, json_point({view.x + view.width / 2.0, mid}),
        json_rect(ox - margin + 2, mid - 8, margin - 4, 16), images.message_back ? "true" : "false",
        json_point({bx + (7 + yw / 2) * z, by + (152 + yh / 2) * z}),
        json_point({bx + (99 + nw / 2) * z, by + (152 + nh / 2) * z}),
        json_rect(bx + 99 * z, by + 152 * z, nw * z, nh * z),
        json_point({layout.bar_x + 64.5 * z, 579 * z}),
        json_point({layout.bar_x + (4 + rw / 2) * z, (461 + rh / 2) * z}),
        json_rect(layout.overview_x, layout.overview_y, layout.overview_width,
                  layout.overview_height),
        8.0 * layout.overview_scale, (kCameraRectColour >> 16) & 0xFF,
        (kCameraRectColour >> 8) & 0xFF, kCameraRectColour & 0xFF);
}

struct BeginSession {
    test::TempDir data, home;
    std::string log;
    int code = -1;

    // Runs one walk of the session script on a copy of the world (the game
    // writes its quick saves into its data folder) on a screen of that size.
    BeginSession(const test::SyntheticGame& world, const std::string& walk,
                 const std::string& fields, const std::string& screen = "1024x768") {
        fs::copy(world.dir(), data.path(), fs::copy_options::recursive);
        const fs::path plan = home / "plan.json";
        std::ofstream(plan) << fmt::format(
            R"({{"program": "{}", "world": "{}", "home": "{}", "walk": "{}", "wait_shown": "{}", {}}})",
            SALTMARCH_PROGRAM, data.path().string(), home.path().string(), walk,
            std::string(SALTMARCH_SOURCE_DIR) + "/tests/game/app/program/data/wait_shown.py",
            fields);
        code = test::run_in_display(
            home.path(),
            fmt::format("/usr/bin/python3 '{}/tests/game/app/program/data/play_session.py' '{}'",
                        SALTMARCH_SOURCE_DIR, plan.string()),
            300, home / "walk.log", screen + "x24");
        log = test::slurp(home / "walk.log") + test::slurp(home / "stderr");
    }
};

using test::world_ui;

TEST(Begin, AClickBeginsAltBHoldsEnterResumesAndTheBoxAnswersWhereItIsDrawn) {
    SALTMARCH_NEED_ORACLE(test::can_grab(), test::kGrabTools);
    const test::SyntheticGame world;
    const test::MissionText single = test::front_end_missions().at("single01");
    const BeginSession run(
        world, "begin",
        fmt::format(R"("mission": "single01", "window": "800x600", "no_fog": true, {})",
                    screen_plan(world_ui(world), 800, 600,
                                static_cast<std::uint32_t>(single.map[0].size()),
                                static_cast<std::uint32_t>(single.map.size()))));
    EXPECT_EQ(run.code, 0) << run.log;
}

TEST(Begin, EachArrowKeyScrollsTheViewFromTheShipsAndAltXLeadsToTheMainMenu) {
    SALTMARCH_NEED_ORACLE(test::can_grab(), test::kGrabTools);
    const test::SyntheticGame world;
    // The main menu's background, as the extractor exports it, to tell the
    // menu by.
    test::TempDir entries;
    ASSERT_EQ(test::export_pictures(world.dir() / "controlm.dkx", "0M_BKGND_00", entries.path()),
              0);
    fs::path menu;
    for (const auto& entry : fs::directory_iterator(entries.path()))
        if (entry.path().filename().string().starts_with("0M_BKGND_00")) menu = entry.path();
    ASSERT_FALSE(menu.empty());
    // The player's first ships, on the north-west island.
    const test::MissionText large = test::shipped_missions().at("large");
    std::string ships;
    for (std::size_t y = 0; y < 16 && y < large.map.size(); ++y)
        for (std::size_t x = 0; x < 16 && x < large.map[y].size(); ++x)
            if (large.map[y][x] == 'B' || large.map[y][x] == 'M')
                ships += fmt::format("{}[{}, {}]", ships.empty() ? "" : ", ", x, y);
    ASSERT_FALSE(ships.empty());
    const BeginSession run(
        world, "arrows",
        fmt::format(R"("mission": "large", "window": "800x600", "menu_picture": "{}",
"ships": [{}], {})",
                    menu.string(), ships,
                    screen_plan(world_ui(world), 800, 600,
                                static_cast<std::uint32_t>(large.map[0].size()),
                                static_cast<std::uint32_t>(large.map.size()))));
    EXPECT_EQ(run.code, 0) << run.log;
}

TEST(Begin, WithoutWindowTheWindowFitsASmallerScreenInTheDefaultsAspect) {
    SALTMARCH_NEED_ORACLE(test::can_grab(), test::kGrabTools);
    const test::SyntheticGame world;
    const BeginSession run(world, "fits",
                           R"("mission": "single01", "screen": [1024, 768], "aspect": 1.7778)",
                           "1024x768");
    EXPECT_EQ(run.code, 0) << run.log;
}

} // namespace
} // namespace saltmarch
