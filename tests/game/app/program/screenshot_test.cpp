// The two screenshot modes of the program on the synthetic world: the PNG
// that Pillow opens, the line on standard output and the refusals.

#include "tests/game/app/program/program_run.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {
namespace {

bool pillow_present() {
    return std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0;
}

// Pillow's mode and size of the PNG, "RGB 640x480"; empty when it does not open.
std::string pillow_reads(const std::filesystem::path& png, const std::filesystem::path& into) {
    const int code = test::run_command(fmt::format(
        "/usr/bin/python3 -c 'import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
        "im.load(); print(im.mode, \"%dx%d\" % im.size, end=\"\")' '{}' >'{}' 2>/dev/null",
        png.string(), into.string()));
    return code == 0 ? test::slurp(into) : std::string();
}

class Screenshot : public ::testing::Test {
protected:
    test::ProgramRun run(const std::string& arguments) {
        return test::run_program(home_.path(),
                                 fmt::format("--data '{}' {}", world_.dir().string(), arguments));
    }
    std::filesystem::path png() const { return home_.path() / "shot.png"; }

    test::SyntheticGame world_;
    test::TempDir home_;
};

struct ShotCase {
    const char* arguments;
    const char* size;
};

TEST_F(Screenshot, BothModesWriteAnRgbPictureOfTheWindowSize) {
    SALTMARCH_NEED_ORACLE(pillow_present(), "python3-pil");
    const ShotCase cases[] = {
        {"--window 640x480", "640x480"},
        {"--window 1x1", "1x1"},
        {"--window 320x200 --simulate 0.1 --bar-hidden --paused", "320x200"},
        {"--window 640x480 --menu-shot main", "640x480"},
        {"--window 1x1 --menu-shot main", "1x1"},
        {"--window 800x600 --menu-shot 'custom@10,10+400,300'", "800x600"},
        {"--window 800x600 --menu-shot multiplayer", "800x600"},
    };
    for (const ShotCase& shot : cases) {
        std::filesystem::remove(png());
        const test::ProgramRun ran =
            run(fmt::format("{} --screenshot '{}'", shot.arguments, png().string()));
        EXPECT_EQ(ran.code, 0) << shot.arguments << "\n" << ran.err;
        EXPECT_EQ(ran.out, "wrote " + png().string() + "\n") << shot.arguments;
        EXPECT_EQ(pillow_reads(png(), home_.path() / "pillow"), std::string("RGB ") + shot.size)
            << shot.arguments;
    }
}

// The human side's ship nearest the focus is sent; a cell past the map
// is refused by the move order, never read from a grid.
TEST_F(Screenshot, TheSailAidSendsTheNearestHumanShip) {
    struct SailCase {
        const char* arguments;
        const char* line;
    };
    const SailCase cases[] = {
        {"--sail 3,3", "sail: ship 4 to (3,3): true\n"},
        {"--focus 2,2 --sail 9999,9999", "sail: ship 4 to (9999,9999): false\n"},
        {"--focus 4294967295,4294967295 --sail 4294967295,0",
         "sail: ship 4 to (4294967295,0): false\n"},
    };
    for (const SailCase& sail : cases) {
        const test::ProgramRun ran =
            run(fmt::format("--mission two_sides --window 320x240 --hull 250 {} --screenshot '{}'",
                            sail.arguments, png().string()));
        EXPECT_EQ(ran.code, 0) << sail.arguments << "\n" << ran.err;
        EXPECT_NE(ran.err.find(sail.line), std::string::npos) << sail.arguments << "\n" << ran.err;
        EXPECT_EQ(ran.out, "wrote " + png().string() + "\n");
    }
}

// Each aid's line, the first aid given of the four only, and the aids that
// find nothing say nothing. `pattern` is the whole error stream.
TEST_F(Screenshot, TheShipAidsPrintWhatTheyOrdered) {
    struct AidCase {
        const char* arguments;
        const char* pattern;
    };
    // A refusal's line may come first or last, as each aid prints it.
    const AidCase cases[] = {
        {"--focus 20,7 --close ram",
         R"((close: [^\n]+\n)?close: \d+ at \(20,7\) goes for \d+ at \(22, 7\)\n)"},
        {"--focus 10,5 --gather Fish", R"((gather: [^\n]+\n)?)"},
        {"--mission empty_sea --skirmish", ""},
        {"--mission empty_sea --close board", ""},
        {"--mission empty_sea --sail 3,3", ""},
    };
    for (const AidCase& aid : cases) {
        const std::string mission =
            std::string(aid.arguments).find("--mission") == std::string::npos
                ? "--mission two_sides "
                : "";
        const test::ProgramRun ran = run(fmt::format("{}--window 320x240 {} --screenshot '{}'",
                                                     mission, aid.arguments, png().string()));
        EXPECT_EQ(ran.code, 0) << aid.arguments << "\n" << ran.err;
        EXPECT_TRUE(std::regex_match(ran.err, std::regex(aid.pattern))) << aid.arguments << "\n"
                                                                        << ran.err;
        EXPECT_EQ(ran.out, "wrote " + png().string() + "\n");
    }
}

// The skirmish aid against a nearest-object computation of its own on the
// map's ships, and the sail aid given with it is not carried out.
TEST_F(Screenshot, TheSkirmishAttacksTheEnemyNearestTheAttacker) {
    SALTMARCH_NEED_ORACLE(test::run_tool("python3 -c 'import sys'", ""), "python3");
    const test::ProgramRun ran =
        run(fmt::format("--mission two_sides --window 320x240 --focus 20,7 --skirmish --sail 3,3 "
                        "--screenshot '{}'",
                        png().string()));
    ASSERT_EQ(ran.code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("sail:"), std::string::npos) << ran.err;
    // The ships of the map by their cells; a ship's cell, printed from its
    // position, is the cell or the one after it as the position sits in
    // the cell's middle or at its corner.
    const auto checked = test::run_tool(
        "python3 -c '\n"
        "import re, sys\n"
        "greek = [(10, 5), (11, 6), (12, 7)]\n"
        "persian = [(22, 5), (21, 6), (20, 7)]\n"
        "text = sys.stdin.read()\n"
        "m = re.match(r\"skirmish: (\\d+) at \\((\\d+),(\\d+)\\) attacks (\\d+) at "
        "\\((\\d+),(\\d+)\\)\\n\", text)\n"
        "assert m, text\n"
        "a = (int(m[2]), int(m[3])); t = (int(m[5]), int(m[6]))\n"
        "def which(p, ships):\n"
        "    found = [s for s in ships if p in ((s[0], s[1]), (s[0] + 1, s[1] + 1))]\n"
        "    assert len(found) == 1, (p, ships)\n"
        "    return found[0]\n"
        "attacker = which(a, persian)\n"
        "target = which(t, greek)\n"
        "d = lambda s: (s[0] - attacker[0]) ** 2 + (s[1] - attacker[1]) ** 2\n"
        "assert target == min(greek, key=d), (target, attacker)\n"
        "assert m[1] != m[4]\n"
        "print(\"ok\")'",
        ran.err);
    ASSERT_TRUE(checked) << ran.err;
    EXPECT_EQ(*checked, "ok\n");
}

// The camera goes to the focus: the map view shows the terrain there, not
// the map's corner nor a darkened or black picture.
TEST_F(Screenshot, TheCameraLooksAtTheFocusCell) {
    SALTMARCH_NEED_ORACLE(pillow_present(), "python3-pil");
    const auto west = home_.path() / "west.png";
    const auto east = home_.path() / "east.png";
    for (const auto& [focus, file] : {std::pair{"4,4", west}, std::pair{"27,4", east}}) {
        const test::ProgramRun ran =
            run(fmt::format("--mission two_sides --no-fog --bar-hidden --window 320x240 "
                            "--focus {} --screenshot '{}'",
                            focus, file.string()));
        ASSERT_EQ(ran.code, 0) << ran.err;
    }
    const int compared = test::run_command(
        fmt::format("/usr/bin/python3 -c 'import sys, numpy as np; from PIL import Image\n"
                    "w = np.asarray(Image.open(sys.argv[1])).astype(int)\n"
                    "e = np.asarray(Image.open(sys.argv[2])).astype(int)\n"
                    "dark = lambda a: float((a.sum(axis=2) < 24).mean())\n"
                    "assert dark(w) < 0.5 and dark(e) < 0.5, (dark(w), dark(e))\n"
                    "assert (w != e).any(axis=2).mean() > 0.2\n' '{}' '{}' >'{}' 2>&1",
                    west.string(), east.string(), (home_.path() / "compare").string()));
    EXPECT_EQ(compared, 0) << test::slurp(home_.path() / "compare");
}

// What the two screenshots show, against the world's pictures as the
// extractor exports them: the main menu is its background but for the
// labels and title lines, the game view shows the sea and the land in the
// world's colours, the control bar and the overview stand beside it.
TEST_F(Screenshot, TheMenuAndTheGameShowTheWorldsPictures) {
    SALTMARCH_NEED_ORACLE(
        test::run_command("/usr/bin/python3 -c 'import PIL, numpy' 2>/dev/null") == 0,
        "python3-pil python3-numpy");
    const auto menu = home_.path() / "menu.png";
    const auto game = home_.path() / "game.png";
    const test::ProgramRun menu_run =
        run(fmt::format("--window 800x600 --menu-shot main --screenshot '{}'", menu.string()));
    ASSERT_EQ(menu_run.code, 0) << menu_run.err;
    const test::ProgramRun game_run =
        run(fmt::format("--mission two_sides --no-fog --window 800x600 --focus 4,4 "
                        "--screenshot '{}'",
                        game.string()));
    ASSERT_EQ(game_run.code, 0) << game_run.err;

    test::TempDir entries;
    const std::filesystem::path& w = world_.dir();
    const struct {
        std::filesystem::path archive;
        const char* palette;
        const char* filter;
    } dumps[] = {
        {w / "controlm.dkx", "0M_BKGND_00", "0M_BKGND_00"},
        {w / "controlm.dkx", "0M_BKGND_00", "0M_BUT"},
        {w / "maplib.dkx", "PALETTE", "b_sea00_001"},
        {w / "maplib.dkx", "PALETTE", "b_land00_001"},
        {w / "data/controlg.dkx", "0GAME_CTRLBAR", "0GAME_CTRLBAR"},
    };
    for (const auto& dump : dumps)
        ASSERT_EQ(test::run_command(fmt::format("'{}' dump '{}' '{}' --palette '{}:{}' --filter "
                                                "'{}' >/dev/null",
                                                SALTMARCH_EXTRACT_PROGRAM, dump.archive.string(),
                                                entries.path().string(), dump.archive.string(),
                                                dump.palette, dump.filter)),
                  0)
            << dump.filter;
    const auto palette = home_.path() / "palette.txt";
    {
        std::ofstream out(palette);
        for (unsigned i = 0; i < 256; ++i) {
            const Rgb c = test::world_colour(static_cast<std::uint8_t>(i));
            out << int{c.red} << ' ' << int{c.green} << ' ' << int{c.blue} << '\n';
        }
    }
    const auto said = home_.path() / "checked";
    EXPECT_EQ(test::run_command(fmt::format(
                  "/usr/bin/python3 '{}/tests/game/app/program/data/screenshot_pictures.py' '{}' "
                  "'{}' '{}' '{}' >'{}' 2>&1",
                  SALTMARCH_SOURCE_DIR, menu.string(), game.string(), entries.path().string(),
                  palette.string(), said.string())),
              0)
        << test::slurp(said);
}

// A menu shot at three window sizes is one picture scaled: its clicks are in
// the menu's 800 x 600 space at every size. The custom screen's click on the
// kind cell of the second seat (the cells 110 wide from x 230, the second
// row's at y 288) opens its list below it at every size; the custom and load
// screens show the first row's preview at once; the multiplayer screen lists
// the world's battle.
TEST_F(Screenshot, MenuShotsAreTheSamePictureAtEveryWindowSize) {
    SALTMARCH_NEED_ORACLE(pillow_present(), "python3-pil");
    struct SizesCase {
        const char* shot;
        const char* checks;
    };
    const SizesCase cases[] = {
        {"custom+240,288", "--unclicked {unclicked} --box 217,288,61,107 --varied 10,30,152,152"},
        {"load", "--varied 10,30,152,152"},
        {"multiplayer", ""},
    };
    for (const SizesCase& c : cases) {
        std::vector<std::string> shots;
        for (const char* size : {"800x600", "1280x720", "1920x1080"}) {
            shots.push_back((home_ / fmt::format("{}-{}.png", shots.size(), size)).string());
            const test::ProgramRun ran = run(fmt::format(
                "--window {} --menu-shot '{}' --screenshot '{}'", size, c.shot, shots.back()));
            ASSERT_EQ(ran.code, 0) << c.shot << " " << size << "\n" << ran.err;
        }
        const std::string word(c.shot, std::string_view(c.shot).find('+') == std::string_view::npos
                                           ? std::strlen(c.shot)
                                           : std::string_view(c.shot).find('+'));
        const auto unclicked = home_ / "unclicked.png";
        ASSERT_EQ(run(fmt::format("--window 800x600 --menu-shot '{}' --screenshot '{}'", word,
                                  unclicked.string()))
                      .code,
                  0);
        const auto said = home_ / "sizes";
        EXPECT_EQ(
            test::run_command(fmt::format(
                "/usr/bin/python3 '{}/tests/game/app/program/data/menu_sizes.py' '{}' '{}' "
                "'{}' {} >'{}' 2>&1",
                SALTMARCH_SOURCE_DIR, shots[0], shots[1], shots[2],
                fmt::format(fmt::runtime(c.checks), fmt::arg("unclicked", unclicked.string())),
                said.string())),
            0)
            << c.shot << "\n"
            << test::slurp(said);
    }
}

// A data folder whose archive is damaged: the program's error names the file
// before the reader's own words.
TEST(ScreenshotData, ADamagedArchiveIsNamedInTheError) {
    const test::SyntheticGame world;
    for (const char* archive : {"maplib.dkx", "data/objects.dkx", "data/controlg.dkx"}) {
        SCOPED_TRACE(archive);
        test::TempDir data;
        std::filesystem::copy(world.dir(), data.path(), std::filesystem::copy_options::recursive);
        // The index cut in its first page.
        std::filesystem::resize_file(data / archive, 10);
        test::TempDir home;
        const test::ProgramRun ran = test::run_program(
            home.path(), fmt::format("--data '{}' --mission two_sides --screenshot '{}'",
                                     data.path().string(), (home / "shot.png").string()));
        EXPECT_EQ(ran.code, 1);
        const std::string named = fmt::format("{}: invalid ", (data / archive).string());
        EXPECT_NE(ran.err.find(named), std::string::npos) << ran.err;
        EXPECT_FALSE(std::filesystem::exists(home / "shot.png"));
    }
}

// A saved game that does not read is listed on the load screen, marked with
// its reason, where it once was left out: the list differs from an empty
// one.
TEST(ScreenshotData, AnUnreadableSaveIsListedOnTheLoadScreen) {
    SALTMARCH_NEED_ORACLE(pillow_present(), "python3-pil");
    const test::SyntheticGame world;
    test::TempDir data;
    std::filesystem::copy(world.dir(), data.path(), std::filesystem::copy_options::recursive);
    test::TempDir home;
    const auto shot = [&](const char* name) {
        const auto png = home / name;
        const test::ProgramRun ran = test::run_program(
            home.path(), fmt::format("--data '{}' --window 800x600 --menu-shot load "
                                     "--screenshot '{}'",
                                     data.path().string(), png.string()));
        EXPECT_EQ(ran.code, 0) << ran.err;
        return png;
    };
    const auto empty = shot("empty.png");
    std::filesystem::create_directories(data / "saves");
    std::ofstream(data / "saves" / "broken.json") << "{\"version\":";
    const auto listed = shot("listed.png");
    const auto said = home / "compared";
    EXPECT_EQ(test::run_command(fmt::format(
                  "/usr/bin/python3 -c 'import sys; from PIL import Image, ImageChops; "
                  "a = Image.open(sys.argv[1]).convert(\"RGB\"); "
                  "b = Image.open(sys.argv[2]).convert(\"RGB\"); "
                  "sys.exit(ImageChops.difference(a, b).getbbox() is None)' '{}' '{}' >'{}' 2>&1",
                  empty.string(), listed.string(), said.string())),
              0)
        << test::slurp(said);
}

TEST_F(Screenshot, AnUnknownScreenWordIsFatalAndWritesNothing) {
    const test::ProgramRun ran =
        run(fmt::format("--menu-shot nowhere@1,2+3,4 --screenshot '{}'", png().string()));
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(ran.err.starts_with("Error: unknown menu screen nowhere\n")) << ran.err;
    EXPECT_FALSE(std::filesystem::exists(png()));
}

TEST(ScreenshotMenus, AWorldWithoutMenusIsRefused) {
    test::SyntheticGame world({.controlm = false});
    test::TempDir home;
    const auto png = home.path() / "shot.png";
    const test::ProgramRun ran =
        test::run_program(home.path(), fmt::format("--data '{}' --menu-shot main --screenshot '{}'",
                                                   world.dir().string(), png.string()));
    EXPECT_EQ(ran.code, 1);
    // The record has said why the menus are absent before the refusal.
    EXPECT_TRUE(ran.err.ends_with("\nError: menus are not installed\n")) << ran.err;
    EXPECT_FALSE(std::filesystem::exists(png));
}

} // namespace
} // namespace saltmarch
