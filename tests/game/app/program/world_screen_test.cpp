// The real program in a virtual display on the synthetic world's custom
// mission: the player's ship and town are seen in their side's colours
// where the scene puts them, the question box stands out from the map, the
// town's command buttons are drawn, and the status line reads a refusal.

#include "game/render/map_view.hpp"
#include "game/render/screen_layout.hpp"
#include "game/ui/page_hit.hpp"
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

// Where the layout puts single01's map at 800 × 600 and the camera on the
// Greek view's cell (0, 2): the map (1536 × 512) is lower than the view, so
// it is centred from top to bottom.
struct Single01 {
    ScreenLayout layout;
    ViewRect rect;
    View view;
    float s = 0;
};
Single01 single01_at_800() {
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
    return {layout, rect, view, s};
}

TEST(WorldScreen, ThePlayersShipAndTownShowInTheirColoursAndTheQuestionBoxStandsOut) {
    SALTMARCH_NEED_ORACLE(test::can_grab(), test::kGrabTools);
    const test::SyntheticGame world;
    // The game writes into its data folder: it plays a copy.
    test::TempDir data;
    fs::copy(world.dir(), data.path(), fs::copy_options::recursive);
    test::TempDir home;
    const auto [layout, rect, view, s] = single01_at_800();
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

// The town is clicked once to begin the mission and once to select it;
// its Mend command is armed from the command grid and given on the boat,
// which is no building: the window is grabbed with the town selected and a
// few times while the status line shows the answer.
constexpr const char* kRefusalScript = R"sh(set -u
env --default-signal=INT '{program}' --data '{world}' --window 800x600 --no-intro \
  --mission single01 >'{home}/stdout' 2>'{home}/stderr' </dev/null &
pid=$!
w=$(timeout 60 xdotool search --sync --pid $pid 2>/dev/null | head -n 1)
[ -n "$w" ] || {{ kill $pid; exit 3; }}
eval "$(xdotool getwindowgeometry --shell "$w")"
grab() {{ /usr/bin/python3 -c 'import os, sys; from PIL import ImageGrab
x, y, w, h = (int(a) for a in sys.argv[2:6])
ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=os.environ["DISPLAY"]).save(sys.argv[1])' \
  "$1" "$X" "$Y" "$WIDTH" "$HEIGHT"; }}
# The first game screen is drawn late on a loaded machine: the control
# bar's body shows it.
/usr/bin/python3 -c 'import os, sys, time; from PIL import ImageGrab
x, y = int(sys.argv[1]), int(sys.argv[2])
want = int(sys.argv[3], 16)
want = (want >> 16, (want >> 8) & 255, want & 255)
end = time.monotonic() + 60
while time.monotonic() < end:
    if ImageGrab.grab(bbox=(x, y, x + 1, y + 1), xdisplay=os.environ["DISPLAY"]).convert("RGB").getpixel((0, 0)) == want:
        break
    time.sleep(0.2)' $((X + {bar_x})) $((Y + {bar_y})) {bar}
sleep 1
timeout 5 xdotool windowfocus --sync "$w"
click() {{ xdotool mousemove --window "$w" "$1" "$2"; sleep 0.3; xdotool click 1; sleep 0.7; }}
click {town_x} {town_y}
click {town_x} {town_y}
xdotool mousemove --window "$w" {town_x} {town_y}; sleep 1
grab '{home}/selected.png'
click {mend_x} {mend_y}
grab '{home}/armed.png'
xdotool mousemove --window "$w" {boat_x} {boat_y}; sleep 0.3; xdotool click 1
for i in 1 2 3 4 5; do sleep 0.3; grab "{home}/refused$i.png"; done
kill -INT $pid
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && kill -9 $pid
wait $pid
echo $? >'{home}/status'
)sh";

TEST(WorldScreen, TheTownsCommandsAreDrawnAndMendOnTheBoatIsRefusedOnTheStatusLine) {
    SALTMARCH_NEED_ORACLE(test::can_grab() && test::have("tesseract"),
                          std::string(test::kGrabTools) + " tesseract-ocr tesseract-ocr-eng");
    const test::SyntheticGame world;
    test::TempDir data;
    fs::copy(world.dir(), data.path(), fs::copy_options::recursive);
    test::TempDir home;
    const auto [layout, rect, view, s] = single01_at_800();
    const auto screen = [&](float x, float y) {
        return std::pair{
            static_cast<int>(std::floor(static_cast<float>(rect.x) + (x - view.x) * s)),
            static_cast<int>(std::floor(static_cast<float>(rect.y) + (y - view.y) * s))};
    };
    // The Greek settlement's picture (128 x 96 from the corner of its cell
    // (3, 2)) and the Greek boat on the middle of cell (8, 3).
    const auto [town_x, town_y] = screen(3 * 64 + 64, 2 * 64 + 48);
    const auto [boat_x, boat_y] = screen(8 * 64 + 32, 3 * 64 + 32);
    // A command button's box: the points the grid's hit test gives to its
    // slot.
    struct Box {
        int x0 = 800, y0 = 600, x1 = 0, y1 = 0;
    };
    const auto slot_box = [&](std::uint32_t slot) {
        Box b;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (command_grid_slot(layout, static_cast<float>(x), static_cast<float>(y)) ==
                    slot) {
                    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1),
                         std::max(b.y1, y + 1)};
                }
        return b;
    };
    // A settlement's page holds Mend in its third slot, in the grid's
    // first row.
    const Box mend = slot_box(2);
    ASSERT_LT(mend.x0, mend.x1);
    const Rgb body = test::palette_colour(test::kFrameBody);
    const fs::path script = home / "refuse.sh";
    std::ofstream(script) << fmt::format(
        kRefusalScript, fmt::arg("program", SALTMARCH_PROGRAM),
        fmt::arg("world", data.path().string()), fmt::arg("home", home.path().string()),
        fmt::arg("bar_x", static_cast<int>(layout.bar_x) + 104),
        fmt::arg("bar_y", layout.window_height * 5 / 6),
        fmt::arg("bar", fmt::format("{:02x}{:02x}{:02x}", body.red, body.green, body.blue)),
        fmt::arg("town_x", town_x), fmt::arg("town_y", town_y), fmt::arg("boat_x", boat_x),
        fmt::arg("boat_y", boat_y), fmt::arg("mend_x", (mend.x0 + mend.x1) / 2),
        fmt::arg("mend_y", (mend.y0 + mend.y1) / 2));
    const int code = test::run_in_display(home.path(), fmt::format("bash '{}'", script.string()),
                                          200, home / "run.log");
    ASSERT_EQ(code, 0) << test::slurp(home / "run.log") << test::slurp(home / "stderr");
    EXPECT_EQ(test::slurp(home / "status"), "0\n") << test::slurp(home / "stderr");

    // With the town selected, its buttons' faces are drawn in the grid:
    // the Mend button is mostly not the bar's body.
    const fs::path selected = home / "selected.png";
    EXPECT_EQ(test::run_command(fmt::format(
                  "/usr/bin/python3 -c 'import sys; from PIL import Image\n"
                  "image = Image.open(sys.argv[1]).convert(\"RGB\")\n"
                  "x0, y0, x1, y1, want = (int(a, 0) for a in sys.argv[2:7])\n"
                  "want = (want >> 16, (want >> 8) & 255, want & 255)\n"
                  "body = sum(image.getpixel((x, y)) == want for x in range(x0, x1) for y in "
                  "range(y0, y1))\n"
                  "exit(body * 2 > (x1 - x0) * (y1 - y0))' '{}' {} {} {} {} 0x{:02x}{:02x}{:02x}",
                  selected.string(), mend.x0, mend.y0, mend.x1, mend.y1, body.red, body.green,
                  body.blue)),
              0)
        << "the Mend button at " << mend.x0 << " " << mend.y0 << " is not drawn";

    // The status line: the message hole of the bar's foot, right of the
    // overview.
    const float z = layout.zoom;
    const test::FrameHole medit = test::interface_picture("0GAME_MEDIT").hole;
    const auto at = [&](double v) { return static_cast<std::int64_t>(std::floor(v * z)); };
    const double left = layout.field_offset + 107.0 + medit.x;
    const double top = 568.0 + medit.y;
    const std::string box = fmt::format("{} {} {} {}", at(left), at(top), at(left + medit.width),
                                        at(top + medit.height));
    std::string seen;
    bool found = false;
    for (int i = 1; i <= 5 && !found; ++i) {
        const fs::path png = home / fmt::format("refused{}.png", i);
        const fs::path said = home / fmt::format("refused{}.said", i);
        found = test::run_command(fmt::format("/usr/bin/python3 '{}/tests/support/screen_text.py' "
                                              "--expect 'Choose one of your buildings' '{}' {} "
                                              ">'{}' 2>&1",
                                              SALTMARCH_SOURCE_DIR, png.string(), box,
                                              said.string())) == 0;
        seen += png.filename().string() + ": " + test::slurp(said) + "\n";
    }
    EXPECT_TRUE(found) << "status line " << box << " read:\n" << seen;
}

} // namespace
} // namespace saltmarch
