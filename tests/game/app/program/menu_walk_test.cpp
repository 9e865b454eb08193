// The real program in a virtual display, walked through its menus with the
// pointer as a person would: the table of best players and back, a
// scenario's briefing, its game, and out through the question box. Each
// screen is grabbed from the display and checked against the world's own
// pictures.

#include "tests/game/app/program/program_run.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

bool have(const char* tool) {
    return fs::exists(std::string("/usr/bin/") + tool);
}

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
    SALTMARCH_NEED_ORACLE(
        have("xvfb-run") && have("xdotool") &&
            test::run_command("/usr/bin/python3 -c 'import numpy; from PIL import "
                              "features; exit(not features.check(\"xcb\"))'") == 0,
        "xvfb xauth xdotool python3-numpy python3-pil");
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
        ASSERT_EQ(test::run_command(fmt::format(
                      "'{}' dump '{}' '{}' --palette '{}:{}' --filter '{}' >/dev/null",
                      SALTMARCH_EXTRACT_PROGRAM, dump.archive.string(), entries.path().string(),
                      dump.archive.string(), dump.filter, dump.filter)),
                  0)
            << dump.filter;
    const fs::path script = home / "walk.sh";
    std::ofstream(script) << fmt::format(
        kWalk, fmt::arg("program", SALTMARCH_PROGRAM), fmt::arg("world", data.path().string()),
        fmt::arg("home", home.path().string()), fmt::arg("entries", entries.path().string()),
        fmt::arg("wait",
                 std::string(SALTMARCH_SOURCE_DIR) + "/tests/game/app/program/data/wait_shown.py"));
    const int code = test::run_command(
        fmt::format("env HOME='{0}' XDG_CONFIG_HOME='{0}/config' XDG_DATA_HOME='{0}/data' "
                    "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 400 xvfb-run -a -n "
                    "$((100 + $$ % 20000)) "
                    "-s '-screen 0 1024x768x24' bash '{1}' >'{0}/walk.log' 2>&1",
                    home.path().string(), script.string()));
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

} // namespace
} // namespace saltmarch
