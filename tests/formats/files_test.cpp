/*
 * Exercises the file helpers against a real temporary folder, with symlinks to /dev/full standing
 * in for a full disk. The first tests check which system code and which path an error carries, and
 * what a copy writes and reports. The rest follow a partial file through its life: it is written
 * under a temporary name beside the target, then renamed by a commit, or removed when it is
 * dropped, when the commit fails or when a stop signal arrives. The signal test needs a child
 * process, since the signal is meant to kill whoever receives it.
 */
#include "formats/files.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/text.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// The result points at the caller's characters, so they must outlive it; the string literals
// passed here do.
Bytes text_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The error's system code and the path it names.
std::pair<std::errc, std::string> io_of(const FormatError& error) {
    const auto* io = std::get_if<FormatError::Io>(&error.value);
    // An error of another kind yields code 0 and its debug text, so a failed comparison shows what
    // arrived.
    if (io == nullptr) return {std::errc{}, error.debug()};
    return {static_cast<std::errc>(io->code.value()), io->path};
}

// Drops the value and keeps the error, so that calls with different result types fit the one
// function type of a table row.
template <typename T>
Expected<void> outcome(Expected<T> result) {
    if (!result) return std::unexpected(std::move(result).error());
    return {};
}

// /dev/full takes no byte: writing to it fails as a full disk does.
void link_to_full_disk(const fs::path& path) {
    fs::create_symlink("/dev/full", path);
}

TEST(Files, ErrorsKeepTheSystemsCodeAndNameTheFileThatFailed) {
    test::TempDir dir;
    std::ofstream(dir / "source") << "bytes";
    std::ofstream(dir / "a file") << "in the way";
    link_to_full_disk(dir / "full");
    // replace_file writes to this name first, so the link makes that write fail. The row still
    // expects the error to name "replaced", the file the caller asked for.
    link_to_full_disk(dir / "replaced.tmp");
    struct Row {
        std::string label;
        std::function<Expected<void>()> run;
        std::errc code;
        fs::path named;
    };
    // The copy_file calls are qualified because their path arguments also bring in
    // std::filesystem::copy_file, which would make a plain call ambiguous. The copy rows differ in
    // which side fails, and the expected path has to be that side.
    const std::vector<Row> rows = {
        {"copy to a full disk", [&] { return saltmarch::copy_file(dir / "source", dir / "full"); },
         std::errc::no_space_on_device, dir / "full"},
        {"copy from a missing file",
         [&] { return saltmarch::copy_file(dir / "none", dir / "copy"); },
         std::errc::no_such_file_or_directory, dir / "none"},
        {"copy from a folder", [&] { return saltmarch::copy_file(dir.path(), dir / "copy"); },
         std::errc::is_a_directory, dir.path()},
        {"copy into a file taken for a folder",
         [&] { return saltmarch::copy_file(dir / "source", dir / "a file" / "copy"); },
         std::errc::not_a_directory, dir / "a file" / "copy"},
        {"write to a full disk", [&] { return write_file(dir / "full", text_bytes("x")); },
         std::errc::no_space_on_device, dir / "full"},
        {"replace a file on a full disk",
         [&] { return replace_file(dir / "replaced", text_bytes("x")); },
         std::errc::no_space_on_device, dir / "replaced"},
        {"read a missing file", [&] { return outcome(read_file(dir / "none")); },
         std::errc::no_such_file_or_directory, dir / "none"},
        {"map a folder", [&] { return outcome(map_file(dir.path())); }, std::errc::invalid_argument,
         dir.path()},
        {"list a missing folder", [&] { return outcome(list_dir(dir / "none")); },
         std::errc::no_such_file_or_directory, dir / "none"},
        {"create a folder under a file", [&] { return create_dirs(dir / "a file" / "sub"); },
         std::errc::not_a_directory, dir / "a file" / "sub"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        auto result = row.run();
        ASSERT_FALSE(result);
        EXPECT_EQ(io_of(result.error()), std::pair(row.code, row.named.string()));
        EXPECT_EQ(result.error().system_text(),
                  row.named.string() + ": " + std::make_error_code(row.code).message());
    }
}

TEST(Files, CopyReadsAnythingThatReadsLikeAFile) {
    test::TempDir dir;
    // The old text is longer than the new one, so a copy that did not truncate its target would
    // leave a tail behind.
    std::ofstream(dir / "old") << "old content that is longer";
    ASSERT_TRUE(write_file(dir / "source", text_bytes("new")));
    ASSERT_TRUE(saltmarch::copy_file(dir / "source", dir / "old"));
    EXPECT_EQ(test::file_text(dir / "old"), "new");
    ASSERT_TRUE(saltmarch::copy_file("/dev/null", dir / "empty"));
    EXPECT_EQ(test::file_text(dir / "empty"), "");
}

// Blocks of a megabyte: a file of 2.5 MB reports three times, the last at its size.
TEST(Files, CopyTellsHowFarItHasGot) {
    test::TempDir dir;
    // This is 2,621,440 bytes: two blocks of 1,048,576 and a rest of 524,288. The reported numbers
    // are running totals, not block sizes.
    const std::size_t size = (std::size_t{5} << 20) / 2;
    ASSERT_TRUE(write_file(dir / "big", std::vector<std::uint8_t>(size, 7)));
    std::vector<std::pair<std::uint64_t, std::uint64_t>> heard;
    const auto record = [&](std::uint64_t copied, std::uint64_t total) {
        heard.emplace_back(copied, total);
    };
    ASSERT_TRUE(saltmarch::copy_file(dir / "big", dir / "copy", record));
    EXPECT_EQ(heard, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                         {1 << 20, size}, {2 << 20, size}, {size, size}}));
    // Nothing read, nothing heard.
    heard.clear();
    ASSERT_TRUE(saltmarch::copy_file("/dev/null", dir / "empty", record));
    EXPECT_TRUE(heard.empty());
}

TEST(WriteInPlace, TheTargetIsOldOrWholeNeverPart) {
    test::TempDir dir;
    const fs::path target = dir / "data.bin";
    // The temporary file lies in the target's own folder, which keeps the final rename within one
    // file system.
    const fs::path temporary = dir / ".data.bin.partial";
    std::ofstream(target) << "old";

    ASSERT_TRUE(write_in_place(
        target, [](const fs::path& to) { return write_file(to, text_bytes("new")); }));
    EXPECT_EQ(test::file_text(target), "new");
    EXPECT_FALSE(fs::exists(temporary));

    // A full disk: reported for the target, which keeps its content.
    link_to_full_disk(temporary);
    // The writer opens the link at the temporary path and fails there, yet the error must name the
    // target, because callers never chose the temporary name.
    auto full = write_in_place(
        target, [](const fs::path& to) { return write_file(to, text_bytes("newer")); });
    ASSERT_FALSE(full);
    EXPECT_EQ(io_of(full.error()), std::pair(std::errc::no_space_on_device, target.string()));
    EXPECT_EQ(test::file_text(target), "new");
    // Asks about the link itself, which has to be gone, and not about the device it points to.
    EXPECT_FALSE(fs::is_symlink(temporary));

    // A value that goes uncommitted takes its temporary file with it.
    {
        // Nothing commits this value, so its destructor has to remove the file at the end of the
        // block.
        PartialFile partial(target);
        EXPECT_EQ(partial.temporary(), temporary);
        ASSERT_TRUE(write_file(partial.temporary(), text_bytes("abandoned")));
    }
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(test::file_text(target), "new");

    // A rename that fails leaves no temporary file.
    fs::create_directories(dir / "folder" / "in-the-way");
    PartialFile blocked(dir / "folder");
    ASSERT_TRUE(write_file(blocked.temporary(), text_bytes("x")));
    auto placed = blocked.commit();
    ASSERT_FALSE(placed);
    EXPECT_EQ(io_of(placed.error()).second, (dir / "folder").string());
    // `blocked` is still alive at this point, so it was the failed commit that removed the file,
    // not the destructor.
    EXPECT_FALSE(fs::exists(blocked.temporary()));
}

// A child writes a partial file and is stopped by a signal while it is open.
struct SignalRow {
    const char* label;
    int signal;
    bool ignored_at_start; // as a shell starts a background job
};

TEST(WriteInPlace, AStopSignalRemovesTheFileBeingWritten) {
    const SignalRow rows[] = {
        {"SIGINT", SIGINT, false},
        {"SIGTERM", SIGTERM, false},
        {"SIGINT ignored at start", SIGINT, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        test::TempDir dir;
        const fs::path target = dir / "maplib.dkx";
        // Each row gets its own child, so neither the changed signal handling nor the death by
        // signal reaches the test process.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // This must come before the handlers are installed: remove_partial_files_on_signal has
            // to find a signal that is already ignored and leave it so. Setting the default
            // explicitly keeps the other rows independent of how the test itself was started.
            std::signal(row.signal, row.ignored_at_start ? SIG_IGN : SIG_DFL);
            remove_partial_files_on_signal();
            // Two partial files are open at once, so the handler must remove every one and not
            // just the latest.
            PartialFile first(dir / "other.dkd");
            PartialFile partial(target);
            // In the ignored row the child runs on to _exit, which skips destructors; that is why
            // the partial file is still there for the parent to find. Exit code 3 would mean that
            // a write failed.
            const bool written = write_file(first.temporary(), text_bytes("a")) &&
                                 write_file(partial.temporary(), text_bytes("half"));
            ::kill(::getpid(), row.signal);
            ::_exit(written ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (row.ignored_at_start) {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_TRUE(fs::exists(dir / ".maplib.dkx.partial"));
        } else {
            // The child must die of the signal itself, not exit with a code after cleaning up, so
            // that its parent can tell it was stopped.
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), row.signal);
            EXPECT_FALSE(fs::exists(dir / ".maplib.dkx.partial"));
            EXPECT_FALSE(fs::exists(dir / ".other.dkd.partial"));
        }
        // Neither outcome commits, so the target must not appear even where the partial file
        // stays.
        EXPECT_FALSE(fs::exists(target));
    }
}

} // namespace
} // namespace saltmarch
