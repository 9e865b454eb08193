// The two screenshot modes of the program on the synthetic world: the PNG
// that Pillow opens, the line on standard output and the refusals.

#include "tests/game/app/program/program_run.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
