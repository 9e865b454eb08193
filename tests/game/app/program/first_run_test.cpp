// The program's first run in a virtual display: no data folder known, the
// welcome box answered with the keyboard, a stand-in zenity on PATH naming
// the game's folder, the main menu on the screen as the screenshot mode
// draws it, and a settings file that did not read kept aside.

#include "tests/game/app/program/program_run.hpp"
#include "tests/support/cd_writer.hpp"
#include "tests/support/synthetic_world.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// A zenity that answers its folder chooser with the folder in `answer` and
// fails to show anything else, noting every call: SDL shows its own X box
// first and asks zenity only when that box cannot be drawn, which then
// ends the run with zenity's failure instead of passing unseen.
void write_fake_zenity(const fs::path& bin, const fs::path& answer) {
    fs::create_directories(bin);
    const fs::path zenity = bin / "zenity";
    std::ofstream(zenity) << fmt::format(R"(#!/bin/sh
echo "$@" >>'{log}'
case "$*" in
  *--file-selection*) cat '{answer}'; exit 0 ;;
esac
exit 200
)",
                                         fmt::arg("log", (bin / "zenity.log").string()),
                                         fmt::arg("answer", answer.string()));
    fs::permissions(zenity, fs::perms::owner_all);
}

// SDL's X box draws with the server's core fonts of the medium-r-normal
// kind; a virtual display without them has none, and the box fails.
bool box_fonts() {
    return test::run_command(
               "grep -q -- '-medium-r-normal-' /usr/share/fonts/X11/misc/fonts.dir 2>/dev/null") ==
           0;
}

struct FirstRun {
    int code = -1;
    std::string status, out, err;
};

// Runs the program in xvfb-run with the script's lines after it started;
// `$pid` is the program, `$box` the welcome box's window.
FirstRun run_first(const fs::path& home, const std::string& arguments, const std::string& lines) {
    const fs::path script = home / "session.sh";
    std::ofstream(script) << fmt::format(
        R"sh(set -u
# A job started with & in a script ignores SIGINT, and SDL keeps a signal
# it finds ignored: the program gets the default back.
env --default-signal=INT '{program}' {arguments} >'{home}/stdout' 2>'{home}/stderr' </dev/null &
pid=$!
# The first window titled $1, within 120 s (a program under the sanitizers
# on a loaded machine was seen taking 40 s to show its window). SDL's box stores its WM_NAME
# in a type xdotool's --name search cannot convert, so the search goes by
# the title xdotool reads back.
titled() {{
  for i in $(seq 1 600); do
    for w in $(xdotool search --class '.*' 2>/dev/null); do
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && {{ echo "$w"; return 0; }}
    done
    sleep 0.2
  done
  return 1
}}
# The program's own window, which names its process as the box does not
# (and the box's id may come back as the window's).
# A search that meets a window closing under it (the welcome box going)
# fails with nothing found: it is asked again until it finds one.
window_of() {{
  for i in $(seq 1 600); do
    w=$(xdotool search --pid "$1" 2>/dev/null | head -n 1)
    [ -n "$w" ] && {{ echo "$w"; return 0; }}
    sleep 0.2
  done
  return 1
}}
# What a run that waited in vain leaves in the log: the program's state,
# the windows on the display and, where gdb is at hand, where each of the
# program's threads waits.
stuck() {{
  echo "program $pid: $(grep '^State' /proc/$pid/status 2>/dev/null || echo gone)"
  for w in $(xdotool search --class '.*' 2>/dev/null); do
    echo "window $w: '$(xdotool getwindowname "$w" 2>/dev/null)' pid $(xdotool getwindowpid "$w" 2>/dev/null)"
  done
  command -v gdb >/dev/null && kill -0 $pid 2>/dev/null &&
    timeout 60 gdb -p $pid -batch -ex 'thread apply all bt 8' 2>/dev/null | grep '^#\|^Thread'
  kill $pid
}}
box=$(titled Saltmarch)
[ -n "$box" ] || {{ stuck; exit 3; }}
sleep 0.5
timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null
{lines}
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && kill -9 $pid
wait $pid
echo $? >'{home}/status'
)sh",
        fmt::arg("program", SALTMARCH_PROGRAM), fmt::arg("arguments", arguments),
        fmt::arg("home", home.string()), fmt::arg("lines", lines));
    FirstRun session;
    session.code = test::run_command(fmt::format(
        "env -u SALTMARCH_DATA HOME='{0}' XDG_CONFIG_HOME='{0}/config' XDG_DATA_HOME='{0}/data' "
        "PATH='{0}/bin':/usr/bin:/bin SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
        "timeout 400 xvfb-run -a -n $((100 + $$ % 20000)) -s '-screen 0 1024x768x24' bash '{1}' "
        ">'{0}/session.log' 2>&1",
        home.string(), script.string()));
    session.status = test::slurp(home / "status");
    session.out = test::slurp(home / "stdout");
    session.err = test::slurp(home / "stderr");
    return session;
}

TEST(FirstRun, EscapeInTheWelcomeBoxEndsTheProgramQuietly) {
    SALTMARCH_NEED_ORACLE(test::have("xvfb-run") && test::have("xdotool") && box_fonts(),
                          "xvfb xauth xdotool xfonts-base");
    test::TempDir home;
    write_fake_zenity(home / "bin", home / "nothing");
    const FirstRun ran = run_first(home.path(), "--window 640x480", "xdotool key Escape");
    ASSERT_EQ(ran.code, 0) << test::slurp(home / "session.log") << ran.err;
    EXPECT_EQ(ran.status, "0\n") << ran.err;
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "");
    // The folder was never asked for.
    EXPECT_EQ(test::slurp(home / "bin/zenity.log").find("--file-selection"), std::string::npos);
    EXPECT_FALSE(fs::exists(home / "config/Saltmarch/config.json"));
}

// The folder picked is the CD: the copy is confirmed in a second box, the
// data lands in the program's own folder and is remembered, and the game
// opens its window on what it copied.
TEST(FirstRun, TheCdNamedIsCopiedOnceConfirmedAndTheGameOpens) {
    SALTMARCH_NEED_ORACLE(test::have("xvfb-run") && test::have("xdotool") && box_fonts(),
                          "xvfb xauth xdotool xfonts-base");
    const test::SyntheticGame world;
    test::TempDir cd, home;
    test::build_world_cd(cd.path(), world.dir());
    std::ofstream(home / "answer") << cd.path().string() << "\n";
    write_fake_zenity(home / "bin", home / "answer");

    // The confirmation comes once the picker has answered, and so once the
    // welcome box is gone: the two boxes may share a window id.
    const std::string lines = R"sh(xdotool key Return
for i in $(seq 1 300); do grep -q -- --file-selection "$HOME/bin/zenity.log" 2>/dev/null && break; sleep 0.2; done
confirm=$(titled Saltmarch)
[ -n "$confirm" ] || { stuck; exit 4; }
sleep 0.5
timeout 5 xdotool windowfocus --sync "$confirm"
xdotool key Return
game=$(window_of $pid)
[ -n "$game" ] || { stuck; exit 5; }
sleep 2
kill -INT $pid
sleep 2
if kill -0 $pid 2>/dev/null; then
  timeout 5 xdotool windowfocus --sync "$game"
  xdotool key y
fi
)sh";
    const FirstRun ran = run_first(home.path(), "--window 640x480 --no-intro", lines);
    ASSERT_EQ(ran.code, 0) << test::slurp(home / "session.log") << ran.err;
    EXPECT_EQ(ran.status, "0\n") << ran.err;
    EXPECT_EQ(ran.out, "");
    // The copy's progress lines, a folder's file and a member of SETUP.DAT.
    EXPECT_NE(ran.err.find("copy    data/objects.dkx\n"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("unpack  maplib.dkx ("), std::string::npos) << ran.err;
    const std::string zenity = test::slurp(home / "bin/zenity.log");
    EXPECT_EQ(std::count(zenity.begin(), zenity.end(), '\n'), 1) << zenity;

    // Every file of the world, under its lower-case name, in the target.
    const fs::path target = home / "data/Saltmarch/gamedata";
    const test::InstalledFiles copied = test::files_under(target);
    test::InstalledFiles lowered;
    for (auto& [name, bytes] : test::files_under(world.dir())) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        lowered[lower] = bytes;
    }
    EXPECT_TRUE(copied == lowered) << copied.size() << " files, want " << lowered.size();
    const int read = test::run_command(fmt::format(
        "/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[\"data\"])' "
        "'{}' >'{}'",
        (home / "config/Saltmarch/config.json").string(), (home / "data.txt").string()));
    EXPECT_EQ(read, 0);
    EXPECT_EQ(test::slurp(home / "data.txt"), target.string() + "\n");
}

TEST(FirstRun, TheChosenFolderOpensTheMainMenuAsItsScreenshotShowsIt) {
    SALTMARCH_NEED_ORACLE(test::have("xvfb-run") && test::have("xdotool") && test::have("ffmpeg") &&
                              box_fonts() &&
                              test::run_command("/usr/bin/python3 -c 'import numpy, PIL'") == 0,
                          "xvfb xauth xdotool ffmpeg xfonts-base python3-numpy python3-pil");
    test::TempDir world, home;
    test::world_to_write_in(world.path());
    std::ofstream(home / "answer") << world.path().string() << "\n";
    write_fake_zenity(home / "bin", home / "answer");
    // Settings that do not read: warned of once, kept aside at the first
    // saving, the defaults used.
    const fs::path config = home / "config/Saltmarch/config.json";
    fs::create_directories(config.parent_path());
    std::ofstream(config) << "{\"panels\":";

    const std::string lines = R"sh(xdotool key Return
game=$(window_of $pid)
[ -n "$game" ] || { stuck; exit 5; }
sleep 3
xdotool mousemove --window "$game" 600 20
sleep 1
eval "$(xdotool getwindowgeometry --shell "$game")"
ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size "${WIDTH}x${HEIGHT}" \
  -i "$DISPLAY+$X,$Y" -frames:v 1 -update 1 "$HOME/grab.png"
kill -INT $pid
sleep 2
if kill -0 $pid 2>/dev/null; then
  timeout 5 xdotool windowfocus --sync "$game"
  xdotool key y
fi
)sh";
    const FirstRun ran = run_first(home.path(), "--window 640x480 --no-intro", lines);
    ASSERT_EQ(ran.code, 0) << test::slurp(home / "session.log") << ran.err
                           << test::slurp(home / "bin/zenity.log");
    EXPECT_EQ(ran.status, "0\n") << ran.err;
    EXPECT_EQ(ran.out, "");
    // The one warning, naming the file.
    EXPECT_TRUE(ran.err.starts_with("settings: " + config.string() + " could not be read ("))
        << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_EQ(test::slurp(home / "config/Saltmarch/config.json.broken"), "{\"panels\":");
    EXPECT_NE(test::slurp(home / "bin/zenity.log").find("--file-selection"), std::string::npos);

    // The folder was remembered in a file python reads.
    const int read =
        test::run_command(fmt::format("/usr/bin/python3 -c 'import json,sys; "
                                      "print(json.load(open(sys.argv[1]))[\"data\"])' '{}' >'{}'",
                                      config.string(), (home / "data.txt").string()));
    EXPECT_EQ(read, 0);
    EXPECT_EQ(test::slurp(home / "data.txt"), world.path().string() + "\n");

    // The menu as the screenshot mode draws it at the window's size.
    const fs::path shot = home / "shot.png";
    fs::create_directories(home / "second");
    const test::ProgramRun menu = test::run_program(
        home / "second",
        fmt::format("--data '{}' --window 640x480 --menu-shot main --screenshot '{}'",
                    world.path().string(), shot.string()));
    ASSERT_EQ(menu.code, 0) << menu.err;
    const int compared = test::run_command(
        fmt::format("/usr/bin/python3 -c 'import sys, numpy as np; from PIL import Image\n"
                    "a = np.asarray(Image.open(sys.argv[1]).convert(\"RGB\")).astype(int)\n"
                    "b = np.asarray(Image.open(sys.argv[2]).convert(\"RGB\")).astype(int)\n"
                    "assert a.shape == b.shape, (a.shape, b.shape)\n"
                    "d = np.abs(a - b).sum(axis=2) > 0\n"
                    "d[0:60, 560:640] = False\n"
                    "assert not d.any(), (int(d.sum()), np.argwhere(d)[:5].tolist())\n"
                    "assert b.std() > 0\n' '{}' '{}' >'{}' 2>&1",
                    (home / "grab.png").string(), shot.string(), (home / "compare.txt").string()));
    EXPECT_EQ(compared, 0) << test::slurp(home / "compare.txt");
}

} // namespace
} // namespace saltmarch
