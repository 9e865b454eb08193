// The game program run as a process: its help, version and exit statuses.

#include "tests/support/temp_dir.hpp"
#include "tests/support/text.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

struct ProgramRun {
    int code;
    std::string out, err;
};

ProgramRun run_program(const std::string& arguments) {
    test::TempDir dir;
    const int code = test::run_command(
        fmt::format("env -u DISPLAY -u WAYLAND_DISPLAY -u SALTMARCH_DATA HOME={0} "
                    "XDG_CONFIG_HOME={0}/config XDG_DATA_HOME={0}/data timeout 20 {1} {2} >{3} "
                    "2>{4} </dev/null",
                    dir.path().string(), SALTMARCH_PROGRAM, arguments, (dir / "out").string(),
                    (dir / "err").string()));
    return {code, test::file_text(dir / "out"), test::file_text(dir / "err")};
}

TEST(Program, HelpListsTheShownOptionsOnStandardOutput) {
    const ProgramRun run = run_program("--help");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("Open source reimplementation of Harrowmere\n")) << run.out;
    EXPECT_NE(run.out.find("Usage: saltmarch [OPTIONS]"), std::string::npos);
    EXPECT_NE(run.out.find("--skirmish"), std::string::npos);
    EXPECT_EQ(run.out.find("--radar"), std::string::npos);
}

TEST(Program, Version) {
    for (const char* flag : {"-V", "--version"}) {
        const ProgramRun run = run_program(flag);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, "saltmarch 0.1.0\n");
    }
}

TEST(Program, UsageErrorsExitWithTwo) {
    for (const char* arguments : {"--port 65536", "--mute --mute", "--mute=true", "--nope", "x"}) {
        const ProgramRun run = run_program(arguments);
        EXPECT_EQ(run.code, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_NE(run.err.find("Usage: saltmarch"), std::string::npos) << run.err;
    }
}

// With the error stream in a file and no display neither the first run's
// questions nor the error box can be shown: the report still reaches the
// file and the status is 1.
TEST(Program, AFatalErrorIsReportedWithoutADisplay) {
    const ProgramRun run = run_program("--mission miss000");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error: cannot ask for the game data folder (no display); start with "
                       "--data FOLDER or set SALTMARCH_DATA\n");
}

} // namespace
} // namespace saltmarch
