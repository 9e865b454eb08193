// The real program in a virtual display, played with the keyboard as a person
// would: a mission of the synthetic world, pause, quick save and load, and
// quitting through the question box.

#include "tests/game/app/program/program_run.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace saltmarch {
namespace {

TEST(Play, AMissionIsPlayedSavedLoadedAndQuitWithTheKeyboard) {
    SALTMARCH_NEED_ORACLE(test::have("xvfb-run") && test::have("xdotool") && test::have("python3"),
                          "xvfb xauth xdotool python3");
    // A world of its own: the quick save is written into its saves folder.
    test::TempDir world, home;
    test::world_to_write_in(world.path());
    const auto script = home / "play.sh";
    std::ofstream(script) << fmt::format(
        R"(set -u
'{program}' --data '{world}' --window 800x600 --no-intro --mission two_sides \
  >'{home}/stdout' 2>'{home}/stderr' </dev/null &
pid=$!
w=$(timeout 60 xdotool search --sync --name Saltmarch | head -n 1)
[ -n "$w" ] || {{ kill $pid; exit 3; }}
sleep 2
keys() {{ for k in "$@"; do xdotool key --window "$w" "$k"; sleep 0.7; done; }}
keys alt+p ctrl+s
sleep 1
cp '{world}/saves/quick.json' '{home}/first.json' 2>/dev/null
keys ctrl+o ctrl+s alt+q y
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
wait $pid
echo $? >'{home}/status'
)",
        fmt::arg("program", SALTMARCH_PROGRAM), fmt::arg("world", world.path().string()),
        fmt::arg("home", home.path().string()));
    const int code =
        test::run_in_display(home.path(), fmt::format("bash '{}'", script.string()), 300);
    ASSERT_EQ(code, 0) << test::slurp(home / "stderr");
    EXPECT_EQ(test::slurp(home / "status"), "0\n") << test::slurp(home / "stderr");
    EXPECT_EQ(test::slurp(home / "stdout"), "");

    // The saved game names its mission, and loading and saving again gives
    // the same record.
    const auto reader = home / "read.py";
    std::ofstream(reader) << "import gzip, json, sys\n"
                             "def load(p):\n"
                             "    b = open(p, 'rb').read()\n"
                             "    if b[:2] == b'\\x1f\\x8b': b = gzip.decompress(b)\n"
                             "    return json.loads(b)\n"
                             "a = load(sys.argv[1]); b = load(sys.argv[2])\n"
                             "print(a['mission'], a == b)\n"
                             "c = json.load(open(sys.argv[3]))\n"
                             "print(type(c).__name__)\n";
    const int read = test::run_command(fmt::format(
        "python3 '{}' '{}' '{}' '{}' >'{}' 2>&1", reader.string(), (home / "first.json").string(),
        (world / "saves/quick.json").string(), (home / "config/Saltmarch/config.json").string(),
        (home / "read.out").string()));
    EXPECT_EQ(read, 0) << test::slurp(home / "read.out");
    EXPECT_EQ(test::slurp(home / "read.out"), "two_sides True\ndict\n");
}

} // namespace
} // namespace saltmarch
