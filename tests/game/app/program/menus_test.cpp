// The real program in a virtual display, played from its main menu with the
// mouse as a person would: "Start scenario", the briefing's "Start", the
// game; each screen grabbed from the display and compared with Pillow.

#include "tests/game/app/program/program_run.hpp"
#include "tests/support/synthetic_world.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace saltmarch {
namespace {

bool have(const char* tool) {
    return std::filesystem::exists(std::string("/usr/bin/") + tool);
}

TEST(Menus, TheMainMenuStartsTheCampaignThroughItsBriefingIntoTheGame) {
    SALTMARCH_NEED_ORACLE(have("xvfb-run") && have("xdotool") && have("ffmpeg") && have("python3"),
                          "xvfb xauth xdotool ffmpeg python3-pil");
    test::TempDir world, home;
    test::write_world(world.path());
    const auto script = home / "menus.sh";
    // The synthetic buttons are 12 × 10 pictures: each click hits a
    // button's middle in the 800 × 600 window, which is the menu's space.
    std::ofstream(script) << fmt::format(
        R"sh(set -u
'{program}' --data '{world}' --window 800x600 --no-intro \
  >'{home}/stdout' 2>'{home}/stderr' </dev/null &
pid=$!
w=$(timeout 60 xdotool search --sync --name Saltmarch | head -n 1)
[ -n "$w" ] || {{ kill $pid; exit 3; }}
grab() {{
  eval "$(xdotool getwindowgeometry --shell "$w")"
  ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size "${{WIDTH}}x${{HEIGHT}}" \
    -i "$DISPLAY+$X,$Y" -frames:v 1 -update 1 '{home}'/"$1.png" || {
        {
            kill $pid;
            exit 4;
        }}
}
}
click() {
    {
        xdotool mousemove-- window "$w"
                                   "$1"
                                   "$2";
        sleep 0.3 xdotool mousedown-- window "$w" 1;
        sleep 0.3 xdotool mouseup-- window "$w" 1;
        sleep 1.2
    }
}
sleep 2 xdotool mousemove-- window "$w" 790 590;
sleep 0.5 grab main click 116 289 xdotool mousemove-- window "$w" 790 590;
sleep 0.5 grab briefing xdotool getwindowname
    "$w" > '{home}/title' click 341 548 xdotool mousemove-- window "$w" 790 590;
sleep 1.5 grab game xdotool key-- window "$w" alt + q; sleep 0.7
xdotool key --window "$w" y
for i in $(seq 1 100);
do
    kill - 0 $pid 2 > / dev / null || break;
sleep 0.2; done
wait $pid
echo $? >'{home}/status'
)sh",
        fmt::arg("program", SALTMARCH_PROGRAM), fmt::arg("world", world.path().string()),
        fmt::arg("home", home.path().string()));
    const int code = test::run_command(
        fmt::format("env HOME='{0}' XDG_CONFIG_HOME='{0}/config' XDG_DATA_HOME='{0}/data' "
                    "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 150 xvfb-run -a "
                    "-s '-screen 0 1024x768x24' bash '{1}'",
                    home.path().string(), script.string()));
    ASSERT_EQ(code, 0) << test::slurp(home / "stderr");
    EXPECT_EQ(test::slurp(home / "status"), "0\n") << test::slurp(home / "stderr");
    // The briefing is of the first campaign mission, built for the window.
    EXPECT_NE(test::slurp(home / "title").find("miss004"), std::string::npos)
        << test::slurp(home / "title");

    // Each step shows another picture: the share of pixels that changed
    // between the grabs, and the briefing's frame against the main menu's.
    const auto checker = home / "check.py";
    std::ofstream(checker) << "import sys\n"
                              "from PIL import Image, ImageChops\n"
                              "d = sys.argv[1]\n"
                              "shots = {n: Image.open(f'{d}/{n}.png').convert('RGB')\n"
                              "         for n in ('main', 'briefing', 'game')}\n"
                              "print(*(s.size for s in shots.values()))\n"
                              "def changed(a, b):\n"
                              "    diff = ImageChops.difference(shots[a], shots[b]).convert('L')\n"
                              "    moved = sum(1 for p in diff.getdata() if p > 8)\n"
                              "    return moved / (diff.width * diff.height) > 0.2\n"
                              "print(changed('main', 'briefing'), changed('briefing', 'game'),\n"
                              "      changed('main', 'game'))\n";
    const int checked =
        test::run_command(fmt::format("/usr/bin/python3 '{}' '{}' >'{}' 2>&1", checker.string(),
                                      home.path().string(), (home / "check.out").string()));
    EXPECT_EQ(checked, 0) << test::slurp(home / "check.out");
    EXPECT_EQ(test::slurp(home / "check.out"),
              "(800, 600) (800, 600) (800, 600)\nTrue True True\n");
}

} // namespace
} // namespace saltmarch
