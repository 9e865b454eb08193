// The real program in a virtual display, walked through its menus with the
// pointer as a person would: the table of best players and back, a
// scenario's briefing, its game, and out through the question box. Each
// screen is grabbed from the display and checked against the world's own
// pictures.

#include "tests/game/app/program/custom_list.hpp"
#include "tests/game/app/program/program_run.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// At 800 × 600 the menu canvas is the window; a button is hit inside its
// picture (the world's are 12 × 10), so each click goes to a picture's
// middle: Best Conquerors at (70, 232), OK at (345, 540), Start scenario
// at (110, 284), and Start at (244, 543) on the briefing of miss000, the
// campaign's first mission, which also offers Cancel. A press during a
// screen's fade or a film is not taken, so every click waits for the
// screen before it to be drawn and to stay drawn a second later: the
// briefing shows for a frame before the campaign's opening film covers it.
// Without a window manager no window has the keyboard until given it.
constexpr const char* kWalk = R"sh(set -u
# A job started with & in a script ignores SIGINT, and SDL keeps a signal
# it finds ignored: the program gets the default back.
env --default-signal=INT '{program}' --data '{world}' --window 800x600 --no-intro \
  >'{home}/stdout' 2>'{home}/stderr' </dev/null &
pid=$!
w=$(timeout 60 xdotool search --sync --pid $pid 2>/dev/null | head -n 1)
[ -n "$w" ] || {{ kill $pid; exit 3; }}
eval "$(xdotool getwindowgeometry --shell "$w")"
# Grabs the window as $1 once it shows the exported picture $2 at column
# $3, within a minute (a loaded machine draws its screens late); a screen
# never shown ends the walk there.
until_shown() {{
  /usr/bin/python3 '{wait}' '{home}/'"$1.png" "$(ls '{entries}/'"$2".*.png)" 0.3 "$3" 1 60 \
    "$X" "$Y" "$WIDTH" "$HEIGHT" && return
  echo "the walk never saw its $1 screen"
  kill $pid
  wait $pid
  exit 4
}}
click() {{ xdotool mousemove --window "$w" "$1" "$2"; sleep 0.2; xdotool click 1; }}
until_shown main 0M_BKGND_00 0
click 76 237; until_shown best 0M_BKGND_02 0
click 351 545; until_shown back 0M_BKGND_00 0
click 116 289; until_shown briefing 0M_BKGND_05 0
click 250 548; until_shown game 0GAME_CTRLBAR 592
timeout 5 xdotool windowfocus --sync "$w"
xdotool key alt+q
sleep 0.5
xdotool key y
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && kill -9 $pid
wait $pid
echo $? >'{home}/status'
)sh";

TEST(MenuWalk, ThePointerWalksTheMenusIntoAGameAndTheKeysOut) {
    // The grabs are Pillow's own, from the display through XCB.
    SALTMARCH_NEED_ORACLE(test::can_grab(), test::kGrabTools);
    const test::SyntheticGame world;
    // The game writes into its data folder (the campaign's reports, saves):
    // it plays a copy, so that the tests reading the shared world beside it
    // never see a file half written.
    test::TempDir data;
    fs::copy(world.dir(), data.path(), fs::copy_options::recursive);
    test::TempDir home;
    test::TempDir entries;
    const struct {
        fs::path archive;
        const char* filter;
    } dumps[] = {
        {world.dir() / "controlm.dkx", "0M_BKGND_00"},
        {world.dir() / "controlm.dkx", "0M_BKGND_02"},
        {world.dir() / "controlm.dkx", "0M_BKGND_05"},
        {world.dir() / "data/controlg.dkx", "0GAME_CTRLBAR"},
    };
    for (const auto& dump : dumps)
        ASSERT_EQ(test::export_pictures(dump.archive, dump.filter, entries.path()), 0)
            << dump.filter;
    const fs::path script = home / "walk.sh";
    std::ofstream(script) << fmt::format(
        kWalk, fmt::arg("program", SALTMARCH_PROGRAM), fmt::arg("world", data.path().string()),
        fmt::arg("home", home.path().string()), fmt::arg("entries", entries.path().string()),
        fmt::arg("wait",
                 std::string(SALTMARCH_SOURCE_DIR) + "/tests/game/app/program/data/wait_shown.py"),
        fmt::arg("caret", std::string(SALTMARCH_SOURCE_DIR) +
                              "/tests/game/app/program/data/caret_phase.py"));
    const int code = test::run_in_display(home.path(), fmt::format("bash '{}'", script.string()),
                                          400, home / "walk.log");
    ASSERT_EQ(code, 0) << test::slurp(home / "walk.log") << test::slurp(home / "stderr");
    EXPECT_EQ(test::slurp(home / "status"), "0\n") << test::slurp(home / "stderr");
    EXPECT_EQ(test::slurp(home / "stdout"), "");

    const fs::path said = home / "checked";
    EXPECT_EQ(
        test::run_command(fmt::format(
            "/usr/bin/python3 '{}/tests/game/app/program/data/menu_walk.py' '{}' '{}' "
            ">'{}' 2>&1",
            SALTMARCH_SOURCE_DIR, home.path().string(), entries.path().string(), said.string())),
        0)
        << test::slurp(said);
}

// The keys of the front end in the real program: Alt+M opens the connection
// screen, whose New button (its picture, 12 x 10 at (60, 510), pressed in its
// middle) the multiplayer screen; Escape leaves that screen, whose address
// field takes every other key, for the main menu; Alt+A on the custom missions switches the
// preview's markers off and the choice is in config.json at once, after the quit, and after a
// second start and quit. The screens are told apart by grabs of the window: the multiplayer screen
// differs from the main menu, and Escape brings back the main menu's picture.
constexpr const char* kKeys = R"sh(set -u
config='{home}/config/Saltmarch/config.json'
play() {{
  env --default-signal=INT '{program}' --data '{world}' --window 800x600 --no-intro \
    >>'{home}/stdout' 2>>'{home}/stderr' </dev/null &
  pid=$!
  w=$(timeout 60 xdotool search --sync --pid $pid 2>/dev/null | head -n 1)
  [ -n "$w" ] || {{ kill $pid; exit 3; }}
  eval "$(xdotool getwindowgeometry --shell "$w")"
  /usr/bin/python3 '{wait}' '{home}/'"main$1.png" "$(ls '{entries}/'0M_BKGND_00.*.png)" 0.3 0 1 60 \
    "$X" "$Y" "$WIDTH" "$HEIGHT" || {{ echo "no main menu"; kill $pid; exit 4; }}
  timeout 5 xdotool windowfocus --sync "$w"
}}
grab() {{
  sleep 1.5
  snap "$1"
}}
snap() {{
  /usr/bin/python3 -c 'import os, sys; from PIL import ImageGrab; x, y, w, h = map(int, sys.argv[2:]); ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=os.environ["DISPLAY"]).save(sys.argv[1])' \
    '{home}/'"$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
}}
click() {{ xdotool mousemove --window "$w" "$1" "$2"; sleep 0.2; xdotool click 1; }}
# The screens' keys are read as held once a frame: each is held a while.
alt() {{
  xdotool keydown alt; sleep 0.15; xdotool keydown "$1"; sleep 0.3
  xdotool keyup "$1"; sleep 0.15; xdotool keyup alt
}}
quit() {{
  alt q
  for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  kill -0 $pid 2>/dev/null && kill -9 $pid
  wait $pid
  echo $? >>'{home}/status'
}}
play 1
# The pointer rests where the click below leaves it, for grabs alike.
xdotool mousemove --window "$w" 66 515
grab before
alt m
grab connection
# The player's name field takes the keys at once: its caret blinks, and a
# key brings it back at once.
/usr/bin/python3 '{caret}' "$w" '{home}' >'{home}/caret.log' 2>&1
echo $? >'{home}/caret.status'
click 66 515
grab multiplayer
xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
grab back
alt c
grab custom
alt a
sleep 1
cp "$config" '{home}/chosen.json' 2>/dev/null
xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
grab left
quit
cp "$config" '{home}/quit.json' 2>/dev/null
play 2
quit
cp "$config" '{home}/again.json' 2>/dev/null
)sh";

// Whether two grabs differ, by Pillow, but for the pointer's picture (at
// most 32 x 32 from where the script leaves the pointer, (66, 515)), which
// may show another frame; 2 when one does not open.
int grabs_differ(const fs::path& a, const fs::path& b) {
    return test::run_command(fmt::format(
        "/usr/bin/python3 -c 'import sys; from PIL import Image, ImageChops; "
        "a, b = (Image.open(p).convert(\"RGB\") for p in sys.argv[1:]); "
        "[i.paste((0, 0, 0), (66, 515, 98, 547)) for i in (a, b)]; "
        "sys.exit(0 if ImageChops.difference(a, b).getbbox() else 1)' '{}' '{}' 2>/dev/null",
        a.string(), b.string()));
}

TEST(MenuWalk, EscapeLeavesTheMultiplayerScreenAndTheMarkersChoiceIsKept) {
    SALTMARCH_NEED_ORACLE(test::can_grab(), test::kGrabTools);
    SALTMARCH_NEED_ORACLE(test::have("tesseract"), "tesseract-ocr tesseract-ocr-eng");
    const test::SyntheticGame world;
    test::TempDir data;
    fs::copy(world.dir(), data.path(), fs::copy_options::recursive);
    test::TempDir home;
    test::TempDir entries;
    ASSERT_EQ(test::export_pictures(world.dir() / "controlm.dkx", "0M_BKGND_00", entries.path()),
              0);
    const fs::path script = home / "keys.sh";
    std::ofstream(script) << fmt::format(
        kKeys, fmt::arg("program", SALTMARCH_PROGRAM), fmt::arg("world", data.path().string()),
        fmt::arg("home", home.path().string()), fmt::arg("entries", entries.path().string()),
        fmt::arg("wait",
                 std::string(SALTMARCH_SOURCE_DIR) + "/tests/game/app/program/data/wait_shown.py"),
        fmt::arg("caret", std::string(SALTMARCH_SOURCE_DIR) +
                              "/tests/game/app/program/data/caret_phase.py"));
    const int code = test::run_in_display(home.path(), fmt::format("bash '{}'", script.string()),
                                          400, home / "keys.log");
    ASSERT_EQ(code, 0) << test::slurp(home / "keys.log") << test::slurp(home / "stderr");
    EXPECT_EQ(test::slurp(home / "status"), "0\n0\n") << test::slurp(home / "stderr");

    EXPECT_EQ(grabs_differ(home / "connection.png", home / "multiplayer.png"), 0)
        << "New showed no other screen";
    EXPECT_EQ(grabs_differ(home / "before.png", home / "multiplayer.png"), 0);
    EXPECT_EQ(test::slurp(home / "caret.status"), "0\n") << test::slurp(home / "caret.log");
    EXPECT_TRUE(test::slurp(home / "caret.log").contains("a key shows the caret at once"))
        << test::slurp(home / "caret.log");
    EXPECT_EQ(grabs_differ(home / "before.png", home / "back.png"), 1)
        << "Escape did not bring back the main menu";
    EXPECT_EQ(grabs_differ(home / "back.png", home / "custom.png"), 0);
    // The screen that Alt+C opened lists the missions the world flags for
    // custom play: read from the data folder at start-up, not set by hand.
    test::expect_custom_list(home / "custom.png");
    const fs::path kept = fs::path(SALTMARCH_BINARY_DIR) / "menu_walk";
    fs::create_directories(kept);
    fs::copy_file(home / "custom.png", kept / "custom.png", fs::copy_options::overwrite_existing);
    for (const char* file : {"chosen.json", "quit.json", "again.json"}) {
        const std::string text = test::slurp(home / file);
        EXPECT_TRUE(std::regex_search(text, std::regex(R"re("map_tick"\s*:\s*false)re")))
            << file << ": " << text;
    }
}

} // namespace
} // namespace saltmarch
