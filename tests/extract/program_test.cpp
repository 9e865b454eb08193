// The installer program run as a process, as a user would run it.

#include "formats/install.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/cd_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/text.hpp"
#include "tests/support/tools.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

struct Run {
    int code;
    std::string out, err;
};

const fs::path kProgram = SALTMARCH_EXTRACT_PROGRAM;

// The program run through the shell; `before` runs in that shell first.
Run run_program(const test::TempDir& dir, const std::string& arguments,
                const std::string& before = "", const std::string& output = "") {
    const std::string out = output.empty() ? (dir / "stdout").string() : output;
    const int code =
        test::run_command(fmt::format("{}{} {} >{} 2>{} </dev/null", before, kProgram.string(),
                                      arguments, out, (dir / "stderr").string()));
    return {code, output.empty() ? test::file_text(dir / "stdout") : "",
            test::file_text(dir / "stderr")};
}

// A child process killed when the value goes, unless it has been waited for.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    int wait() {
        int status = 0;
        ::waitpid(std::exchange(pid, -1), &status, 0);
        return status;
    }
};

// The program started directly, its stop signals at their default actions.
Child start_program(const test::TempDir& dir, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {kProgram.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (dir / "stdout").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t stops, none;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &stops);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &files, &attributes, argv.data(), environ) != 0) {
        child.pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return child;
}

// Polls `done` every 10 ms for up to 30 seconds (a sanitized program starts slowly).
bool within_time(const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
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
    EXPECT_EQ(missing.err, fmt::format("Error: I/O error: {}: No such file or directory\n\n"
                                       "Caused by:\n    No such file or directory\n",
                                       (dir / "none.avi").string()));
}

TEST(ExtractProgram, AStandardOutputThatCannotBeWrittenFails) {
    test::TempDir dir;
    test::write_archive(dir / "objects", {{.name = "A", .type_code = 0, .bytes = {1}}});
    const std::vector<std::string> commands = {"--help", "--version", "help list",
                                               "list " + (dir / "objects.dkx").string()};
    for (const auto& arguments : commands) {
        SCOPED_TRACE(arguments);
        auto run = run_program(dir, arguments, "", "/dev/full");
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("Error: writing to standard output: No space left on device\n"),
                  std::string::npos)
            << run.err;
    }
}

TEST(ExtractProgram, AFullDiskNamesTheDestinationWithTheSystemsText) {
    test::TempDir dir;
    test::build_fake_cd(dir / "cd");
    // First in the listing, and larger than the file size limit below.
    std::ofstream(dir / "cd" / "DATA" / "BIG.DKX") << std::string(64 << 10, 'x');
    // The limit stands for a full disk; ignoring SIGXFSZ turns it into a failed write.
    auto run = run_program(
        dir, fmt::format("install {} {}", (dir / "cd").string(), (dir / "dest").string()),
        "trap '' XFSZ; ulimit -f 32; exec ");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, fmt::format("Error: copying {}: {}: File too large\n",
                                   (dir / "cd" / "DATA" / "BIG.DKX").string(),
                                   (dir / "dest" / "data" / "big.dkx").string()));
    EXPECT_EQ(test::files_under(dir / "dest"), test::InstalledFiles{});
}

TEST(ExtractProgram, AStopSignalRemovesThePartialFileAndEndsTheProgramByIt) {
    for (const int stop : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(stop);
        test::TempDir dir;
        test::build_fake_cd(dir / "cd");
        // A pipe first in the listing holds the copy open until this test writes.
        const fs::path pipe = dir / "cd" / "DATA" / "BIG.DKX";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        Child child =
            start_program(dir, {"install", (dir / "cd").string(), (dir / "dest").string()});
        ASSERT_GT(child.pid, 0);
        int writer = -1;
        ASSERT_TRUE(within_time([&] {
            writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return writer >= 0;
        })) << test::file_text(dir / "stderr");
        ASSERT_EQ(::write(writer, "half", 4), 4);
        const fs::path partial = dir / "dest" / "data" / ".big.dkx.partial";
        EXPECT_TRUE(within_time([&] {
            std::error_code ec;
            return fs::file_size(partial, ec) == 4;
        }));
        ::kill(child.pid, stop);
        const int status = child.wait();
        ::close(writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), stop);
        EXPECT_EQ(test::files_under(dir / "dest"), test::InstalledFiles{});
        EXPECT_EQ(test::file_text(dir / "stdout"), "copy    data/big.dkx\n");
    }
}

} // namespace
} // namespace saltmarch
