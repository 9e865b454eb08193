// The program's start-up as a player meets it: its checks, messages and exit
// statuses on the synthetic world, before any window opens.

#include "tests/game/app/program/program_run.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

// Runs the program with one command line at a time and compares its exit code, standard output and
// standard error with what is expected. GoogleTest builds a new fixture for each test, so no test
// sees another's world or home folder. A test passes its arguments through with_world when the
// program should be given the synthetic data, or straight to run when it should not. Refusals
// share one shape: code 1, nothing on standard output, and an error text that starts with "Error:
// ".
class StartUp : public ::testing::Test {
protected:
    test::ProgramRun run(const std::string& arguments) {
        return test::run_program(home_.path(), arguments);
    }
    // The quotes keep a folder path with spaces in one piece. The caller's arguments are appended
    // as they are, so a path among them needs quotes of its own.
    std::string with_world(const std::string& arguments) {
        return fmt::format("--data '{}' {}", world_.dir().string(), arguments);
    }

    test::SyntheticGame world_;
    test::TempDir home_;
};

struct Refusal {
    const char* arguments;
    bool with_world;
    // Holds the text after "Error: ", without a line end; {world} stands for the data folder,
    // whose path is known only at run time.
    const char* error;
};

TEST_F(StartUp, RefusalsAreFatalWithTheirMessage) {
    // Zero is tried in each dimension. The limit is tried one past 16384 in the width alone, and
    // with both sides at the largest 32-bit value, whose product would wrap to 1 in 32 bits.
    const Refusal cases[] = {
        // Before anything is asked or read, with or without data.
        {"--window 0x720 --list-missions", false, "window size must be non-zero"},
        {"--window 640x0", true, "window size must be non-zero"},
        {"--window 4294967295x4294967295 --list-missions", false,
         "window size 4294967295x4294967295 is too large (at most 16384x16384)"},
        {"--window 16385x600", true, "window size 16385x600 is too large (at most 16384x16384)"},
        {"--mission nosuch", true, "unknown mission nosuch; use --list-missions"},
        {"--host --players 1", true, "battle01 has no room for 1 players"},
        {"--host --players 9 --mission two_sides", true, "two_sides has no room for 9 players"},
        // The hosted mission is opened before the lookup of the list.
        {"--host --mission nomap", true, "mission nomap not found in {world}"},
        // Joining leaves the host option alone.
        {"--join 127.0.0.1:1 --host --players 1", true, "cannot reach 127.0.0.1:1"},
    };
    for (const Refusal& refusal : cases) {
        const test::ProgramRun ran =
            run(refusal.with_world ? with_world(refusal.arguments) : refusal.arguments);
        std::string error = refusal.error;
        if (const auto at = error.find("{world}"); at != std::string::npos)
            error.replace(at, 7, world_.dir().string());
        EXPECT_EQ(ran.code, 1) << refusal.arguments;
        EXPECT_EQ(ran.out, "") << refusal.arguments;
        EXPECT_TRUE(ran.err.starts_with("Error: " + error + "\n") ||
                    ran.err.starts_with("Error: " + error + ":"))
            << refusal.arguments << "\n"
            << ran.err;
    }
}

// The name is looked up with ASCII letters folded: the run goes on past the
// lookup to its screenshot.
TEST_F(StartUp, AMissionNameMatchesWithoutRegardToCase) {
    const test::ProgramRun ran = run(with_world(
        fmt::format("--mission BATTLE01 --screenshot '{}'", (home_ / "shot.png").string())));
    // Only the lookup is judged here: any exit code but 124 passes, and the picture itself is not
    // checked.
    EXPECT_EQ(ran.err.find("unknown mission"), std::string::npos) << ran.err;
    EXPECT_NE(ran.code, 124);
}

TEST_F(StartUp, ListsTheMissionsSortedAndNothingElse) {
    const test::ProgramRun ran = run(with_world("--list-missions"));
    EXPECT_EQ(ran.code, 0);
    EXPECT_EQ(ran.err, "");
    std::string campaign;
    // The names run from miss000 to miss013; the zero padding makes their text order the same as
    // their number order.
    for (int n = 0; n <= 13; ++n)
        campaign += fmt::format("miss{:03}\n", n);
    EXPECT_EQ(ran.out, "battle01\nempty_sea\nlarge\n" + campaign + "single01\ntwo_sides\n");
}

TEST_F(StartUp, AFolderWithoutMissions) {
    // A folder of its own, passed without with_world, which would name the fixture's world and its
    // missions.
    test::TempDir data;
    test::world_to_write_in(data.path(), {.missions = false});
    const test::ProgramRun ran =
        run(fmt::format("--data '{}' --list-missions", data.path().string()));
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "Error: no missions found in " + data.path().string() + "\n");
}

TEST_F(StartUp, ASavedGameThatDoesNotRead) {
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before the program starts.
    std::ofstream(home_ / "broken.sav") << "not a saved game";
    const test::ProgramRun ran =
        run(with_world(fmt::format("--load '{}'", (home_ / "broken.sav").string())));
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(
        ran.err.starts_with("Error: " + (home_ / "broken.sav").string() + ": not a saved game"))
        << ran.err;
}

} // namespace
} // namespace saltmarch
