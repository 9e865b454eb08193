// The real program in a virtual display, its control bar's pages played with
// the pointer and the keyboard: each page opened by its tab shows what the
// program draws for that page; the file page saves, loads and deletes a
// named game; the sound page's "None" silences the music on the sound
// device, and another source brings it back. The points are the bar's own,
// laid out for the window by the screen layout and checked against the
// bar's hit test.

#include "game/render/screen_layout.hpp"
#include "game/ui/bar_hit.hpp"
#include "tests/game/app/program/program_run.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

bool have(const char* tool) {
    return fs::exists(std::string("/usr/bin/") + tool);
}

bool oracles() {
    return have("xvfb-run") && have("xdotool") &&
           test::run_command("/usr/bin/python3 -c 'import numpy; from PIL import "
                             "features; exit(not features.check(\"xcb\"))'") == 0;
}

// A window whose zoom is not whole, so that every point is a computed one.
constexpr std::uint32_t kWidth = 1000;
constexpr std::uint32_t kHeight = 750;

// The bar's points for the window: the layout gives the bar's left edge and
// the zoom; a point of the bar is its pixel's middle.
struct BarPoints {
    ScreenLayout layout =
        screen_layout(ScreenHoles{}, kWidth, kHeight, View{}, MapExtent{}, false, false);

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
        const int field_x = static_cast<int>(points_.layout.bar_x / 2);
        return fmt::format(
            R"("walk": "{}", "program": "{}", "world": "{}", "home": "{}",
"arguments": {}, "size": [{}, {}], "field": [{}, {}], "bar": {},
"tabs": {{"object": {}, "file": {}, "settings": {}, "sound": {}, "help": {}}})",
            walk, SALTMARCH_PROGRAM, data_.path().string(), home_.path().string(), arguments(more),
            kWidth, kHeight, field_x, kHeight / 2, points_.box(0, 0, 208, 558),
            points_.hit(1, 22, 578, TabHit{0}), points_.hit(0, 64, 578, TabHit{1}),
            points_.hit(0, 105, 578, TabHit{2}), points_.hit(0, 146, 578, TabHit{3}),
            points_.hit(0, 187, 578, TabHit{4}));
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
        EXPECT_EQ(code, 0) << test::slurp(home_ / "walk.log") << test::slurp(home_ / "stderr");
        EXPECT_EQ(test::slurp(home_ / "stdout"), "");
    }

    const test::SyntheticGame world_;
    test::TempDir data_, home_;
    BarPoints points_;
};

TEST_F(Panel, EachPageShowsWhatItDrawsAndTheFilePageSavesLoadsAndDeletes) {
    SALTMARCH_NEED_ORACLE(oracles(), "xvfb xauth xdotool python3-numpy python3-pil");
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
    SALTMARCH_NEED_ORACLE(oracles() && fs::exists("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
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
