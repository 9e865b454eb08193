// The installer program run as a process, as a user would run it.

#include "formats/install.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/cd_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

struct Run {
    int code;
    std::string out, err;
};

std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Run run_program(const test::TempDir& dir, const std::string& arguments) {
    const fs::path program = SALTMARCH_EXTRACT_PROGRAM;
    const int code =
        test::run_command(fmt::format("{} {} >{} 2>{} </dev/null", program.string(), arguments,
                                      (dir / "stdout").string(), (dir / "stderr").string()));
    return {code, slurp(dir / "stdout"), slurp(dir / "stderr")};
}

TEST(ExtractProgram, UsageHelpAndVersion) {
    test::TempDir dir;
    auto bare = run_program(dir, "");
    EXPECT_EQ(bare.code, 2);
    EXPECT_TRUE(bare.out.empty());
    EXPECT_NE(bare.err.find("Installs and inspects Harrowmere game data"), std::string::npos);

    auto version = run_program(dir, "--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_NE(version.out.find("0.1.0"), std::string::npos);

    auto late_version = run_program(dir, "list x.dkx --version");
    EXPECT_EQ(late_version.code, 2);
}

TEST(ExtractProgram, InstallsAFakeCd) {
    test::TempDir dir;
    const auto expected = test::build_fake_cd(dir / "cd");
    auto run = run_program(
        dir, fmt::format("install {} {}", (dir / "cd").string(), (dir / "dest").string()));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_EQ(run.out.rfind("copy    data/", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("copy    video/intro.avi\n"), std::string::npos);
    EXPECT_NE(run.out.find("copy    id_cd.dsk\n"), std::string::npos);
    EXPECT_NE(run.out.find("unpack  maplib.dkx ("), std::string::npos);
    const std::string last = fmt::format("Game data installed to {}\n", (dir / "dest").string());
    ASSERT_GE(run.out.size(), last.size());
    EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last);
    EXPECT_EQ(test::files_under(dir / "dest"), expected);
    EXPECT_TRUE(has_game_data(dir / "dest"));

    // The listing works on what was installed.
    auto list = run_program(dir, "list " + (dir / "dest" / "data" / "objects.dkx").string());
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.out.rfind("name ", 0), 0u);
}

TEST(ExtractProgram, InstallWithoutVideos) {
    test::TempDir dir;
    test::build_fake_cd(dir / "cd");
    auto run = run_program(dir, fmt::format("install --no-video {} {}", (dir / "cd").string(),
                                            (dir / "dest").string()));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.find("video"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "dest" / "video"));
}

TEST(ExtractProgram, FailuresReportAndExitWithOne) {
    test::TempDir dir;
    fs::create_directories(dir / "not_a_cd");
    auto run = run_program(
        dir, fmt::format("install {} {}", (dir / "not_a_cd").string(), (dir / "dest").string()));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err,
              fmt::format("Error: {}: does not look like the Harrowmere CD (no SETUP.DAT)\n",
                          (dir / "not_a_cd").string()));
    EXPECT_FALSE(fs::exists(dir / "dest"));

    test::write_archive(dir / "objects", {});
    auto dump = run_program(
        dir, fmt::format("dump {} {}", (dir / "objects.dkx").string(), (dir / "out").string()));
    EXPECT_EQ(dump.code, 1);
    EXPECT_EQ(dump.err,
              "Error: could not find maplib.dkx for the default palette; pass --palette\n");

    auto missing = run_program(
        dir, fmt::format("video {} {}", (dir / "none.avi").string(), (dir / "out").string()));
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "Error: I/O error: No such file or directory\n\nCaused by:\n"
                           "    No such file or directory\n");
}

} // namespace
} // namespace saltmarch
