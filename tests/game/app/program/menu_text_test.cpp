// The main menu of the real program in a virtual display, read as a person
// reads it: every button's caption is found by OCR in the window grab, in the
// place the menu's layout gives it, first with the pointer away from the
// buttons and again with the pointer over one, which lights its caption
// over a shadow.

#include "formats/archive.hpp"
#include "formats/font.hpp"
#include "formats/image.hpp"
#include "game/app/app.hpp"
#include "game/app/menu_pages.hpp"
#include "game/ui/screen_page.hpp"
#include "tests/game/app/program/custom_list.hpp"
#include "tests/game/app/program/program_run.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

// The main menu's buttons, in order, down the staircase from (70, 232):
// each 40 to the right of and 52 below the one before, alternating the
// pictures of kinds 0 and 1.
constexpr std::array<const char*, 6> kCaptions{"Best Conquerors", "Start scenario",   "Load game",
                                               "Custom missions", "MultiPlayer game", "Quit game"};

struct Box {
    int x0, y0, x1, y1;
};

// Where a caption lies on the 800 × 600 menu canvas, and the canvas's
// place in the window: scaled by f and centred.
struct Placement {
    float f = 1, g = 0, h = 0;
    Box window(float x0, float y0, float x1, float y1) const {
        return {static_cast<int>(std::floor(x0 * f + g)), static_cast<int>(std::floor(y0 * f + h)),
                static_cast<int>(std::ceil(x1 * f + g)), static_cast<int>(std::ceil(y1 * f + h))};
    }
};

struct Caption {
    std::string text;
    Box box;    // drawn once, in the caption's font
    Box lit;    // its lit copy 2 up and left of its shadow
    Box button; // the button's picture, in the window
};

bool overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The frame size of a sprite of the menus' archive; none when it does not
// decode.
std::optional<std::pair<float, float>> sprite_size(const Archive& menus, const std::string& name) {
    const auto bytes = load_entry(menus, name, EntryKind::Sprite);
    if (!bytes) return std::nullopt;
    const auto sprite = decode_sprite(*bytes);
    if (!sprite) return std::nullopt;
    return std::pair{static_cast<float>(sprite->frame_width),
                     static_cast<float>(sprite->frame_height)};
}

// The button pictures' size and the caption font's measure, as the world
// holds them; a button without a picture is 174 × 40.
std::vector<Caption> main_menu_captions(const GameData& data, const Placement& at) {
    const Archive& menus = *data.controlm;
    auto font_bytes = load_entry(menus, "0S_FNT_BS", EntryKind::Font);
    EXPECT_TRUE(font_bytes.has_value());
    if (!font_bytes) return {};
    const auto font = decode_font(*font_bytes);
    EXPECT_TRUE(font.has_value());
    if (!font) return {};
    const auto width_of = [&](const std::string& text) {
        std::int64_t w = 0;
        for (const char c : text) {
            const auto glyph = font->glyphs.find(static_cast<std::uint8_t>(c));
            w += glyph != font->glyphs.end() ? glyph->second.width : font->missing_glyph_width;
        }
        // The menus' label font sets one pixel between letters.
        return w + static_cast<std::int64_t>(text.size()) - 1;
    };
    const std::int64_t s = std::max<std::int64_t>(std::lround(at.f), 1);
    std::vector<Caption> out;
    for (std::size_t i = 0; i < kCaptions.size(); ++i) {
        const float x = 70.0F + 40.0F * static_cast<float>(i);
        const float y = 232.0F + 52.0F * static_cast<float>(i);
        const auto [w, h] = sprite_size(menus, fmt::format("0M_BUT{}_00", i % 2))
                                .value_or(std::pair{174.0F, 40.0F});
        const std::string text = kCaptions[i];
        const float tw = std::round(static_cast<float>(width_of(text) * s) / at.f);
        const float th = std::round(static_cast<float>(font->header_word * s) / at.f);
        const float dx = std::floor((w - tw) / 2), dy = std::floor((h - th) / 2);
        const float margin = 5;
        out.push_back({text,
                       at.window(x + dx - margin, y + dy - margin, x + dx + tw + margin,
                                 y + dy + th + margin),
                       at.window(x + dx - 2 - margin, y + dy - 2 - margin, x + dx + tw + margin,
                                 y + dy + th + margin),
                       at.window(x, y, x + w, y + h)});
    }
    return out;
}

// The program on the main menu; the grab "away.png" with the pointer off
// the window, then "over.png" with it on the middle of a button.
constexpr const char* kShow = R"sh(set -u
env --default-signal=INT '{program}' --data '{world}' --window {width}x{height} --no-intro \
  >'{home}/stdout' 2>'{home}/stderr' </dev/null &
pid=$!
w=$(timeout 60 xdotool search --sync --pid $pid 2>/dev/null | head -n 1)
[ -n "$w" ] || {{ kill $pid; exit 3; }}
eval "$(xdotool getwindowgeometry --shell "$w")"
echo "$X $Y $WIDTH $HEIGHT" >'{home}/geometry'
xdotool mousemove 1023 767
/usr/bin/python3 '{wait}' '{home}/away.png' "$(ls '{entries}/'0M_BKGND_00.*.png)" 0.3 0 1 60 \
  "$X" "$Y" "$WIDTH" "$HEIGHT" || {{ kill $pid; exit 4; }}
xdotool mousemove --window "$w" {over_x} {over_y}
sleep 1
/usr/bin/python3 '{wait}' '{home}/over.png' "$(ls '{entries}/'0M_BKGND_00.*.png)" 0.3 0 0.5 60 \
  "$X" "$Y" "$WIDTH" "$HEIGHT" || {{ kill $pid; exit 5; }}
kill $pid
wait $pid
exit 0
)sh";

TEST(MenuText, EveryMainMenuCaptionIsReadWhereItsButtonIs) {
    SALTMARCH_NEED_ORACLE(
        test::have("xvfb-run") && test::have("xdotool") && test::have("tesseract") &&
            test::run_command("/usr/bin/python3 -c 'import numpy; from PIL import "
                              "features; exit(not features.check(\"xcb\"))'") == 0,
        "xvfb xauth xdotool tesseract-ocr tesseract-ocr-eng python3-numpy python3-pil");
    const test::SyntheticGame world;
    ASSERT_TRUE(world.data.controlm.has_value());
    Placement at;
    at.f = std::min(static_cast<float>(kWindowWidth) / 800.0F,
                    static_cast<float>(kWindowHeight) / 600.0F);
    at.g = (static_cast<float>(kWindowWidth) - 800.0F * at.f) / 2.0F;
    at.h = (static_cast<float>(kWindowHeight) - 600.0F * at.f) / 2.0F;
    const std::vector<Caption> captions = main_menu_captions(world.data, at);
    ASSERT_EQ(captions.size(), kCaptions.size());
    // The pointer lights "Load game", standing on a corner of its picture
    // where the pointer's own picture (drawn from its top-left corner) hides
    // none of the caption; a button no larger than its caption has none, and
    // its lit caption is not read.
    const Caption& hovered = captions[2];
    const auto [cursor_w, cursor_h] =
        sprite_size(*world.data.controlm, "CUR_STD_N00").value_or(std::pair{32.0F, 32.0F});
    std::optional<std::pair<int, int>> over;
    for (const auto& [px, py] : {std::pair{hovered.button.x0, hovered.button.y0},
                                 std::pair{hovered.button.x1 - 1, hovered.button.y0},
                                 std::pair{hovered.button.x0, hovered.button.y1 - 1},
                                 std::pair{hovered.button.x1 - 1, hovered.button.y1 - 1}}) {
        const Box pointer{px, py, px + static_cast<int>(std::ceil(cursor_w * at.f)),
                          py + static_cast<int>(std::ceil(cursor_h * at.f))};
        if (!overlap(pointer, hovered.lit)) {
            over = std::pair{px, py};
            break;
        }
    }

    test::TempDir data;
    fs::copy(world.dir(), data.path(), fs::copy_options::recursive);
    test::TempDir home;
    test::TempDir entries;
    ASSERT_EQ(test::export_pictures(world.dir() / "controlm.dkx", "0M_BKGND_00", entries.path()),
              0);
    const fs::path script = home / "show.sh";
    std::ofstream(script) << fmt::format(
        kShow, fmt::arg("program", SALTMARCH_PROGRAM), fmt::arg("world", data.path().string()),
        fmt::arg("width", kWindowWidth), fmt::arg("height", kWindowHeight),
        fmt::arg("home", home.path().string()), fmt::arg("entries", entries.path().string()),
        fmt::arg("over_x", over ? over->first : 0), fmt::arg("over_y", over ? over->second : 0),
        fmt::arg("wait",
                 std::string(SALTMARCH_SOURCE_DIR) + "/tests/game/app/program/data/wait_shown.py"));
    const int code = test::run_in_display(home.path(), fmt::format("bash '{}'", script.string()),
                                          200, home / "show.log");
    ASSERT_EQ(code, 0) << test::slurp(home / "show.log") << test::slurp(home / "stderr");
    // The boxes are placed for the window's size.
    int left = 0, top = 0, width = 0, height = 0;
    std::istringstream(test::slurp(home / "geometry")) >> left >> top >> width >> height;
    ASSERT_EQ(width, kWindowWidth);
    ASSERT_EQ(height, kWindowHeight);

    const std::string reader = std::string(SALTMARCH_SOURCE_DIR) + "/tests/support/screen_text.py";
    const auto reads = [&](const char* grab, const std::string& text, const Box& b) {
        const fs::path said = home / "said";
        const int found = test::run_command(
            fmt::format("/usr/bin/python3 '{}' --expect '{}' '{}' {} {} {} {} >'{}' 2>&1", reader,
                        text, (home / grab).string(), b.x0, b.y0, b.x1, b.y1, said.string()));
        return ::testing::AssertionResult(found == 0)
               << grab << " " << text << " at (" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", "
               << b.y1 << "): read " << test::slurp(said);
    };
    // The grabs stay in the build folder for a person to look at.
    const fs::path kept = fs::path(SALTMARCH_BINARY_DIR) / "menu_text";
    fs::create_directories(kept);
    for (const char* grab : {"away.png", "over.png"})
        fs::copy_file(home / grab, kept / grab, fs::copy_options::overwrite_existing);
    for (const Caption& caption : captions) {
        EXPECT_TRUE(reads("away.png", caption.text, caption.box));
        const bool lit = &caption == &hovered;
        if (lit && !over) continue;
        EXPECT_TRUE(reads("over.png", caption.text, lit ? caption.lit : caption.box));
    }
    // A caption is read in its own button's place, not in a neighbour's.
    EXPECT_FALSE(reads("away.png", captions[0].text, captions[1].box));
}

// The real program's custom-game screen, shot from the synthetic world,
// lists in its missions box (where the screen's layout puts the list) the
// world's missions that are flagged for custom play, the single and battle
// missions, and none of the campaign's.
TEST(MenuText, TheCustomScreenListsTheFlaggedSingleAndBattleMissions) {
    SALTMARCH_NEED_ORACLE(test::have("tesseract") &&
                              test::run_command("/usr/bin/python3 -c 'import PIL'") == 0,
                          "tesseract-ocr tesseract-ocr-eng python3-pil");
    const test::SyntheticGame world;
    test::TempDir home;
    const fs::path shot = home / "custom.png";
    const test::ProgramRun ran = test::run_program(
        home.path(),
        fmt::format("--data '{}' --window 800x600 --menu-shot custom --screenshot '{}'",
                    world.dir().string(), shot.string()),
        60);
    ASSERT_EQ(ran.code, 0) << ran.err;
    test::expect_custom_list(shot);
    const fs::path kept = fs::path(SALTMARCH_BINARY_DIR) / "menu_text";
    fs::create_directories(kept);
    fs::copy_file(shot, kept / "custom.png", fs::copy_options::overwrite_existing);
}

} // namespace
} // namespace saltmarch
