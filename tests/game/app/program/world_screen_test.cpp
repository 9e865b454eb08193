// The real program in a virtual display on the synthetic world's custom
// mission: the player's ship and town are seen in their side's colours
// where the scene puts them, and the question box stands out from the map.

#include "game/render/map_view.hpp"
#include "game/render/screen_layout.hpp"
#include "tests/game/app/program/program_run.hpp"
#include "tests/support/interface_writer.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_pictures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// The colour of a palette entry as the window shows it, and as it shows it
// under the darkened box of the mission's goals before the mission begins.
std::string hex(std::uint8_t index) {
    const Rgb c = test::palette_colour(index);
    const auto dark = [](std::uint8_t v) { return 3 * (3 * v / 4) / 4; };
    return fmt::format("{:02x}{:02x}{:02x},{:02x}{:02x}{:02x}", c.red, c.green, c.blue, dark(c.red),
                       dark(c.green), dark(c.blue));
}

// The game starts single01 (24 × 8 cells) with the camera on the Greek
// side's view; the window is grabbed, then asked the question box (Alt+Q),
// grabbed again and the question answered.
constexpr const char* kScript = R"sh(set -u
env --default-signal=INT '{program}' --data '{world}' --window 800x600 --no-intro \
  --mission single01 >'{home}/stdout' 2>'{home}/stderr' </dev/null &
pid=$!
w=$(timeout 60 xdotool search --sync --pid $pid 2>/dev/null | head -n 1)
[ -n "$w" ] || {{ kill $pid; exit 3; }}
eval "$(xdotool getwindowgeometry --shell "$w")"
# Grabs the window as $1 once its pixel ($2, $3) is the colour $4, within
# a minute (a loaded machine draws its first game screen late).
grab() {{ /usr/bin/python3 -c 'import os, sys, time; from PIL import ImageGrab
x, y, w, h = (int(a) for a in sys.argv[5:9])
px, py, want = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4], 16)
want = (want >> 16, (want >> 8) & 255, want & 255)
end = time.monotonic() + 60
while True:
    image = ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=os.environ["DISPLAY"])
    if image.convert("RGB").getpixel((px, py)) == want or time.monotonic() > end:
        break
    time.sleep(0.2)
image.save(sys.argv[1])' "$1" "$2" "$3" "$4" "$X" "$Y" "$WIDTH" "$HEIGHT"; }}
grab '{home}/start.png' {bar_x} {bar_y} {bar}
sleep 1
timeout 5 xdotool windowfocus --sync "$w"
grab '{home}/start.png' {bar_x} {bar_y} {bar}
xdotool key alt+q
sleep 1.5
grab '{home}/question.png' {face_x} {face_y} {face}
xdotool key y
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && kill -9 $pid
wait $pid
echo $? >'{home}/status'
)sh";

struct Rect {
    std::int64_t x0, y0, x1, y1;
};

TEST(WorldScreen, ThePlayersShipAndTownShowInTheirColoursAndTheQuestionBoxStandsOut) {
    SALTMARCH_NEED_ORACLE(test::can_grab(), test::kGrabTools);
    const test::SyntheticGame world;
    // The game writes into its data folder: it plays a copy.
    test::TempDir data;
    fs::copy(world.dir(), data.path(), fs::copy_options::recursive);
    test::TempDir home;
    // Where the layout puts the map at 800 × 600 and the camera on the
    // Greek view's cell (0, 2): the map (1536 × 512) is lower than the view,
    // so it is centred from top to bottom.
    const auto hole = [](const char* name) {
        const test::FrameHole h = test::interface_picture(name).hole;
        return HoleRect{h.x, h.y, h.width, h.height};
    };
    const MapExtent map{.map_width = 24 * 64,
                        .map_height = 8 * 64,
                        .overview_width = 24 * 8,
                        .overview_height = 8 * 8,
                        .overview_origin = {}};
    View view{.x = 0.0F, .y = 2 * 64.0F};
    const ScreenLayout layout =
        screen_layout({.view_hole = hole("0GAME_FIELD"), .overview_hole = hole("0BKGND_LMAPA")},
                      800, 600, view, map, false, false);
    const ViewRect rect = view_rect(layout);
    clamp_camera(view, rect, map.map_width, map.map_height);
    const float s = view_scale(view, rect);
    // A map rectangle (position, half width, half height) on the screen.
    const auto screen = [&](float x, float y, float hw, float hh) {
        const auto at = [&](float v, float camera, std::uint32_t origin) {
            return static_cast<std::int64_t>(
                std::floor(static_cast<float>(origin) + (v - camera) * s));
        };
        return Rect{at(x - hw, view.x, rect.x), at(y - hh, view.y, rect.y),
                    at(x + hw, view.x, rect.x), at(y + hh, view.y, rect.y)};
    };
    // The Greek boat on cell (8, 3) stands at its cell's centre; the Greek
    // settlement on (3, 2), a picture of 128 × 96, at its picture's centre
    // from the cell's corner.
    const Rect ship = screen(8 * 64 + 32, 3 * 64 + 32, 20, 20);
    const Rect town = screen(3 * 64 + 64, 2 * 64 + 48, 64, 48);
    // The question box in the middle of the view, its buttons at the foot.
    const std::int64_t bx = rect.x + (rect.width - test::kMessageWidth) / 2;
    const std::int64_t by = rect.y + (rect.height - test::kMessageHeight) / 2;
    const Rect face{bx + 8, by + 8, bx + test::kMessageWidth - 8, by + 140};
    const Rect yes{bx + 9, by + 154, bx + 7 + test::kMessageButtonWidth - 2,
                   by + 152 + test::kMessageButtonHeight - 2};
    const Rect no{bx + 101, by + 154, bx + 99 + test::kMessageButtonWidth - 2,
                  by + 152 + test::kMessageButtonHeight - 2};

    const auto plain = [](std::uint8_t index) {
        const Rgb c = test::palette_colour(index);
        return fmt::format("{:02x}{:02x}{:02x}", c.red, c.green, c.blue);
    };
    // The grabs wait for the control bar's body below its panels and for
    // the question box's face at its top.
    const fs::path script = home / "play.sh";
    std::ofstream(script) << fmt::format(
        kScript, fmt::arg("program", SALTMARCH_PROGRAM), fmt::arg("world", data.path().string()),
        fmt::arg("home", home.path().string()),
        fmt::arg("bar_x", static_cast<int>(layout.bar_x) + 104),
        fmt::arg("bar_y", layout.window_height * 5 / 6), fmt::arg("bar", plain(test::kFrameBody)),
        fmt::arg("face_x", bx + 20), fmt::arg("face_y", by + 8),
        fmt::arg("face", plain(test::kMessageFace)));
    const int code = test::run_in_display(home.path(), fmt::format("bash '{}'", script.string()),
                                          200, home / "run.log");
    ASSERT_EQ(code, 0) << test::slurp(home / "run.log") << test::slurp(home / "stderr");
    EXPECT_EQ(test::slurp(home / "status"), "0\n") << test::slurp(home / "stderr");

    using test::Ramp;
    using test::shade;
    const std::string greek_sail = hex(shade(Ramp::Red, 9));
    const std::string persian_sail = hex(shade(Ramp::Blue, 9));
    const auto check = [](const char* name, const Rect& r, const std::string& colours,
                          const char* bound) {
        return fmt::format(" {} {} {} {} {} {} {}", name, r.x0, r.y0, r.x1, r.y1, colours, bound);
    };
    const std::string start = check("greek-sail", ship, greek_sail, "0.04") +
                              check("no-persian", ship, persian_sail, "-0") +
                              check("town-walls", town, hex(shade(Ramp::Stone, 13)), "0.05") +
                              check("town-colours", town, greek_sail, "0.005") +
                              check("town-roofs", town,
                                    hex(shade(Ramp::Clay, 7)) + "," + hex(shade(Ramp::Clay, 8)) +
                                        "," + hex(shade(Ramp::Clay, 9)),
                                    "0.02");
    const std::string question = check("box-face", face, hex(test::kMessageFace), "0.6") +
                                 check("yes-button", yes, hex(test::kButtonBody), "0.5") +
                                 check("no-button", no, hex(test::kButtonBody), "0.5");
    for (const auto& [png, checks] : {std::pair{"start.png", start}, {"question.png", question}}) {
        const fs::path said = home / (std::string(png) + ".said");
        EXPECT_EQ(test::run_command(fmt::format(
                      "/usr/bin/python3 '{}/tests/game/app/program/data/colour_regions.py' '{}'{} "
                      ">'{}' 2>&1",
                      SALTMARCH_SOURCE_DIR, (home / png).string(), checks, said.string())),
                  0)
            << png << ":\n"
            << test::slurp(said);
    }
}

} // namespace
} // namespace saltmarch
