// The real program in a virtual display, its control bar's pages played with
// the pointer and the keyboard: each page opened by its tab shows what the
// program draws for that page; the file page saves, loads and deletes a
// named game; the sound page's "None" silences the music on the sound
// device, and another source brings it back. The points are the bar's own,
// laid out for the window by the screen layout and checked against the
// bar's hit test.

#include "game/render/screen_layout.hpp"
#include "game/ui/bar_hit.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/ui.hpp"
#include "tests/game/app/program/program_run.hpp"
#include "tests/game/app/program/world_ui.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// A window whose zoom is not whole, so that every point is a computed one.
constexpr std::uint32_t kWidth = 1000;
constexpr std::uint32_t kHeight = 750;

using test::world_ui;

ScreenLayout layout_of(const Ui& ui) {
    const ScreenHoles holes{
        .view_hole = {ui.view_hole.x, ui.view_hole.y, ui.view_hole.width, ui.view_hole.height},
        .overview_hole = {ui.lmap_hole.x, ui.lmap_hole.y, ui.lmap_hole.width, ui.lmap_hole.height}};
    return screen_layout(holes, kWidth, kHeight, View{}, MapExtent{}, false, false);
}

// The window's points: the layout gives the bar's left edge, the zoom and
// the map view; a point of the bar is its pixel's middle.
struct BarPoints {
    const Ui& ui;
    ScreenLayout layout = layout_of(ui);

    double x_of(double x) const { return layout.bar_x + x * double{layout.zoom}; }
    double y_of(double y) const { return y * double{layout.zoom}; }
    std::string at(std::int32_t x, std::int32_t y) const {
        return fmt::format("[{:.2f}, {:.2f}]", x_of(x + 0.5), y_of(y + 0.5));
    }
    std::string box(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) const {
        return fmt::format("[{}, {}, {}, {}]", std::lround(x_of(x0)), std::lround(y_of(y0)),
                           std::lround(x_of(x1)), std::lround(y_of(y1)));
    }
    // The point, after the bar's hit test has said that it is `want`.
    std::string hit(std::uint8_t panel, std::int32_t x, std::int32_t y, const BarHit& want,
                    std::uint64_t saves = 0) const {
        const BarHit got =
            bar_hit_test(BarState{.panel = panel, .saved_games = saves, .music = Music::Cd},
                         BarPictures{}, Pixel{x, y});
        EXPECT_EQ(got, want) << x << ", " << y;
        return at(x, y);
    }
    std::string field() const {
        const ViewRect view = view_rect(layout);
        return fmt::format("[{}, {}]", view.x + view.width / 2, view.y + view.height / 2);
    }
    // The question box's button (1 Yes, 0 No) at its middle, after the box's
    // own hit test has said so: the box is centred in the map view, Yes at
    // (7, 152) of it and No at (99, 152).
    std::string answer(std::uint8_t button) const {
        const ViewRect view = view_rect(layout);
        const double z = layout.zoom;
        const Image* back = ui.panel_images.message_back ? &*ui.panel_images.message_back : nullptr;
        const double bw = back != nullptr ? back->width : 205.0;
        const double bh = back != nullptr ? back->height : 197.0;
        const auto& picture = ui.panel_images.message_buttons[button == 1 ? 1 : 2][0];
        const double w = picture ? picture->width : 91.0;
        const double h = picture ? picture->height : 46.0;
        const double x =
            view.x + (view.width - bw * z) / 2.0 + ((button == 1 ? 7 : 99) + w / 2) * z;
        const double y = view.y + (view.height - bh * z) / 2.0 + (152 + h / 2) * z;
        EXPECT_EQ(message_box_button_at(view, back, layout.zoom, true, x, y), button);
        return fmt::format("[{:.2f}, {:.2f}]", x, y);
    }
};

class Panel : public ::testing::Test {
protected:
    void SetUp() override {
        // The game writes into its data folder: it plays a copy of the world.
        fs::copy(world_.dir(), data_.path(), fs::copy_options::recursive);
    }

    std::string environment(const std::string& audio) const {
        return fmt::format("HOME='{0}' XDG_CONFIG_HOME='{0}/config' XDG_DATA_HOME='{0}/data' "
                           "ASAN_OPTIONS=detect_leaks=0 {1}",
                           home_.path().string(), audio);
    }

    std::string arguments(const std::string& more) const {
        return fmt::format("[\"--data\", \"{}\", \"--window\", \"{}x{}\", \"--no-intro\", "
                           "\"--mission\", \"two_sides\"{}]",
                           data_.path().string(), kWidth, kHeight, more);
    }

    std::string common(const std::string& walk, const std::string& more) const {
        return fmt::format(
            R"("walk": "{}", "program": "{}", "world": "{}", "home": "{}",
"arguments": {}, "size": [{}, {}], "field": {}, "yes": {}, "no": {}, "bar": {},
"tabs": {{"object": {}, "file": {}, "settings": {}, "sound": {}, "help": {}}})",
            walk, SALTMARCH_PROGRAM, data_.path().string(), home_.path().string(), arguments(more),
            kWidth, kHeight, points_.field(), points_.answer(1), points_.answer(0),
            points_.box(0, 0, 208, 558), points_.hit(1, 22, 578, TabHit{0}),
            points_.hit(0, 64, 578, TabHit{1}), points_.hit(0, 105, 578, TabHit{2}),
            points_.hit(0, 146, 578, TabHit{3}), points_.hit(0, 187, 578, TabHit{4}));
    }

    // Runs the walk under a display of its own; its log says each step.
    void walk(const std::string& config, const std::string& audio) {
        const fs::path file = home_ / "walk.json";
        std::ofstream(file) << config;
        const int code = test::run_command(fmt::format(
            "env {} timeout 400 xvfb-run -a -n $((100 + $$ % 20000)) "
            "-s '-screen 0 1024x768x24' /usr/bin/python3 "
            "'{}/tests/game/app/program/data/panel_walk.py' '{}' >'{}/walk.log' 2>&1",
            environment(audio), SALTMARCH_SOURCE_DIR, file.string(), home_.path().string()));
        const std::string log = test::slurp(home_ / "walk.log");
        EXPECT_EQ(code, 0) << log << test::slurp(home_ / "stderr");
        std::cout << log;
        EXPECT_EQ(test::slurp(home_ / "stdout"), "");
    }

    const test::SyntheticGame world_;
    test::TempDir data_, home_;
    BarPoints points_{world_ui(world_)};
};

TEST_F(Panel, EachPageShowsWhatItDrawsAndTheFilePageSavesLoadsAndDeletes) {
    SALTMARCH_NEED_ORACLE(test::can_grab(), test::kGrabTools);
    // What the program draws for each page, at the window's size.
    std::string shots;
    for (const char* page : {"file", "settings", "sound", "help"}) {
        const fs::path shot = home_ / fmt::format("drawn_{}.png", page);
        const test::ProgramRun ran = test::run_program(
            home_.path(), fmt::format("--data '{}' --mission two_sides --window {}x{} --panel {} "
                                      "--screenshot '{}'",
                                      data_.path().string(), kWidth, kHeight, page, shot.string()));
        ASSERT_EQ(ran.code, 0) << ran.err;
        shots += fmt::format("{}\"{}\": \"{}\"", shots.empty() ? "" : ", ", page, shot.string());
    }
    const std::string modes = fmt::format("[{}, {}, {}]", points_.hit(1, 38, 420, ChooserHit{0}),
                                          points_.hit(1, 104, 420, ChooserHit{1}),
                                          points_.hit(1, 170, 420, ChooserHit{2}));
    // The rows lie 17 game pixels apart.
    (void)points_.hit(1, 84, 52 + 17, SavedGameHit{1}, 2);
    const std::string config = fmt::format(
        R"({{{}, "shots": {{{}}},
"file": {{"action": {}, "modes": {}, "row": {}, "row_step": {}}}}})",
        common("pages", ""), shots, points_.hit(1, 20, 351, FileActionHit{}), modes,
        points_.hit(1, 84, 52, SavedGameHit{0}, 2), 17 * double{points_.layout.zoom});
    walk(config, "SDL_AUDIODRIVER=dummy");
    EXPECT_FALSE(fs::exists(data_ / "saves" / "alpha.json"));
}

TEST_F(Panel, MusicSourceNoneSilencesTheMusicAndAnotherBringsItBack) {
    SALTMARCH_NEED_ORACLE(test::can_grab() && fs::exists("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
                          "xvfb xauth xdotool python3-numpy python3-pil fluid-soundfont-gm");
    // Only the music is heard: the effects' wave volume is 0.
    fs::create_directories(home_ / "config" / "Saltmarch");
    std::ofstream(home_ / "config" / "Saltmarch" / "config.json")
        << R"({"panels": {"wave_volume": 0}})";
    const fs::path audio = home_ / "audio.raw";
    const std::string config = fmt::format(
        R"({{{}, "audio": "{}", "settings": "{}", "sound": {{"none": {}, "back": {}}}}})",
        common("sound", ""), audio.string(),
        (home_ / "config" / "Saltmarch" / "config.json").string(),
        points_.hit(3, 20, 35, MusicHit{Music::None}), points_.hit(3, 20, 58, MusicHit{Music::Cd}));
    walk(config, fmt::format("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='{}'", audio.string()));
}

} // namespace
} // namespace saltmarch
