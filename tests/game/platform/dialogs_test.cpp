// The folder picker run as a program, with a stand-in for zenity that records
// its arguments and answers as told; the places of the environment.

#include "game/platform/dialogs.hpp"
#include "game/platform/folders.hpp"
#include "tests/support/temp_dir.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// A picker that writes its arguments, one a line, prints `output` and exits
// with `status`.
fs::path fake_picker(const test::TempDir& dir, const std::string& output, int status) {
    // The script writes to a file beside itself, where the test reads the arguments back. `output`
    // becomes the format of the shell's printf, so a backslash and n in it turn into a line break,
    // and it must hold no single quote or stray percent sign.
    const fs::path script = dir / "picker";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir / "args").string()
                          << "'\nprintf '" << output << "'\nexit " << status << "\n";
    // The stream above was a temporary and is already closed. The script still needs the right to
    // be executed before it can be run.
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

// A file that cannot be opened gives an empty string, so a picker that never ran shows up as
// missing arguments.
std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FolderPicker, ThePrintedLineIsTheFolder) {
    test::TempDir dir;
    const auto picked = run_folder_picker(fake_picker(dir, "/media/cd rom\\n", 0).string(),
                                          "Choose the Harrowmere CD or install folder");
    ASSERT_TRUE(picked.has_value()) << picked.error();
    // Only the line break at the end is taken off; the space inside the path stays.
    EXPECT_EQ(*picked, fs::path("/media/cd rom"));
    // The title has spaces but fills a single line, so it reached the program as one argument.
    EXPECT_EQ(
        slurp(dir / "args"),
        "--file-selection\n--directory\n--title=Choose the Harrowmere CD or install folder\n");
}

TEST(FolderPicker, CancelAndFailure) {
    test::TempDir dir;
    // The result has two layers: an error when asking failed, and an empty value when the user
    // chose nothing. Status 1, or status 0 without a printed line, is such an empty choice; status
    // 5 and a missing program are errors.
    EXPECT_EQ(run_folder_picker(fake_picker(dir, "", 1).string(), "t").value(), std::nullopt);
    EXPECT_EQ(run_folder_picker(fake_picker(dir, "", 0).string(), "t").value(), std::nullopt);
    EXPECT_FALSE(run_folder_picker(fake_picker(dir, "", 5).string(), "t").has_value());
    EXPECT_FALSE(run_folder_picker((dir / "missing").string(), "t").has_value());
    // No shell sees the title.
    EXPECT_EQ(
        run_folder_picker(fake_picker(dir, "/x\\n", 0).string(), "$(touch hacked); `x`").value(),
        fs::path("/x"));
    // A shell would have run the command in the title and left this file in the current folder.
    EXPECT_FALSE(fs::exists("hacked"));
}

TEST(FolderPicker, WithoutADisplayTheSystemPickerDoesNotAsk) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    SystemDialogs dialogs;
    // With no display the answer is an error and not an empty choice, so a caller can tell that
    // nobody was asked.
    EXPECT_FALSE(dialogs.pick_folder("t").has_value());
    EXPECT_FALSE(
        dialogs.message("Saltmarch", "text", DialogKind::Error, DialogButtons::Ok).has_value());
}

// Keeps the variables in `names` as they were and puts them back when it goes out of scope, also
// when a test ends early.
class Variables {
public:
    Variables() {
        // A variable that is not set gets no entry, which tells the destructor to unset it. The
        // value is copied, because a later setenv may overwrite the text that getenv points to.
        for (const char* name : names)
            if (const char* value = std::getenv(name)) saved_[name] = value;
    }
    ~Variables() {
        for (const char* name : names) {
            if (auto found = saved_.find(name); found != saved_.end())
                ::setenv(name, found->second.c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    // A null value unsets the variable, which is not the same as setting it to an empty string;
    // the tests below need both.
    static void set(const char* name, const char* value) {
        if (value == nullptr)
            ::unsetenv(name);
        else
            ::setenv(name, value, 1);
    }

private:
    // Only these are saved and restored, so a test that sets another one has to add it here.
    static constexpr const char* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    std::map<std::string, std::string> saved_;
};

TEST(Places, XdgFoldersAndTheirFallbacks) {
    // Made before the first change, so what it saves are the values from outside the test.
    Variables keep;
    Variables::set("HOME", "/home/io");
    Variables::set("XDG_CONFIG_HOME", "/xdg/config");
    Variables::set("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(config_home(), fs::path("/xdg/config"));
    EXPECT_EQ(data_home(), fs::path("/xdg/data"));
    // An empty value and a relative path both count as not set, and the folder is then taken from
    // HOME.
    Variables::set("XDG_CONFIG_HOME", "");
    Variables::set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(config_home(), fs::path("/home/io/.config"));
    EXPECT_EQ(data_home(), fs::path("/home/io/.local/share"));
    // Without a variable of its own and without HOME there is nothing to build a path from, so the
    // answer is empty and not a guess.
    Variables::set("XDG_CONFIG_HOME", nullptr);
    Variables::set("HOME", nullptr);
    EXPECT_EQ(config_home(), std::nullopt);
    EXPECT_EQ(data_home(), std::nullopt);
    // An empty HOME counts as none, or the result would be a path from the root such as /.config.
    Variables::set("HOME", "");
    EXPECT_EQ(system_places().config_home, std::nullopt);
}

TEST(Places, TheExecutableIsThisTest) {
    const auto exe = executable_path();
    ASSERT_TRUE(exe.has_value());
    // This is the name of the built test program and has to change with it.
    EXPECT_EQ(exe->filename(), "test_game_platform");
}

TEST(Places, AnErrorStreamInAFileIsNoTerminal) {
    // A copy of the error stream is kept so that it can be put back for the tests that follow.
    const int saved = ::dup(2);
    ASSERT_GE(saved, 0);
    const int null = ::open("/dev/null", O_WRONLY);
    ASSERT_GE(null, 0);
    ::dup2(null, 2);
    // The answer is kept and checked only after the stream is back, since an assertion that
    // returned here would leave stream 2 on /dev/null.
    const bool terminal = stderr_is_terminal();
    ::dup2(saved, 2);
    ::close(null);
    ::close(saved);
    EXPECT_FALSE(terminal);
}

} // namespace
} // namespace saltmarch
