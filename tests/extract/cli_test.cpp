/*
 * Feeds command lines to the extractor's parser and checks what comes back: a parsed command, or
 * an exit code with text on one of two streams. The parse helper plays the part of main, adding
 * the program name and catching both streams in memory. The first test covers accepted lines and
 * their defaults, the second a table of lines that end in help, a version or a usage error.
 */
#include "extract/cli.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace saltmarch::extract {
namespace {

struct Parsed {
    // Holds the Cli of an accepted line, or the exit code when the program should end at once.
    std::variant<Cli, int> result;
    std::string out, err;
};

Parsed parse(std::vector<std::string> args) {
    // The program name has to go in before the pointers are collected: c_str points into the
    // strings of args, and an insert can move them.
    args.insert(args.begin(), "saltmarch_extract");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    auto result = parse_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
    return {std::move(result), out.str(), err.str()};
}

TEST(ExtractCli, CommandsAndDefaults) {
    auto install = parse({"install", "/cd", "/dest"});
    // An ASSERT and not an EXPECT, because std::get below would throw if the result were an exit
    // code.
    ASSERT_TRUE(std::holds_alternative<Cli>(install.result)) << install.err;
    const auto& i = std::get<Install>(std::get<Cli>(install.result));
    EXPECT_EQ(i.cd, "/cd");
    EXPECT_EQ(i.dest, "/dest");
    EXPECT_FALSE(i.no_video);
    EXPECT_TRUE(std::get<Install>(std::get<Cli>(parse({"install", "a", "b", "--no-video"}).result))
                    .no_video);

    // An option left out and one given an empty value are different: filter is unset here, while
    // --filter with an empty string below has to give a set but empty value.
    const auto dump = std::get<Dump>(std::get<Cli>(parse({"dump", "x.dkx", "out"}).result));
    EXPECT_FALSE(dump.palette);
    EXPECT_FALSE(dump.filter);
    const auto dump2 = std::get<Dump>(std::get<Cli>(
        parse({"dump", "x.dkx", "out", "--palette", "D:\\data\\maplib.dkx:PALETTE", "--filter", ""})
            .result));
    EXPECT_EQ(dump2.palette, "D:\\data\\maplib.dkx:PALETTE");
    EXPECT_EQ(dump2.filter, "");

    EXPECT_EQ(std::get<Video>(std::get<Cli>(parse({"video", "a.avi", "o"}).result)).every, 50u);
    // This is 2^64 - 1, the largest 64-bit unsigned number. The table in the next test holds the
    // number one higher, which must be an error.
    EXPECT_EQ(
        std::get<Video>(
            std::get<Cli>(parse({"video", "a.avi", "o", "--every", "18446744073709551615"}).result))
            .every,
        18446744073709551615u);
    EXPECT_EQ(std::get<List>(std::get<Cli>(parse({"list", "m.dkx"}).result)).archive, "m.dkx");
}

TEST(ExtractCli, HelpVersionAndUsageErrors) {
    struct Case {
        const char* label;
        std::vector<std::string> args;
        int code;
        bool on_stdout;
        const char* contains;
    };
    const std::vector<Case> cases = {
        {"no arguments", {}, 2, false, "Installs and inspects Harrowmere game data"},
        {"help", {"--help"}, 0, true, "saltmarch-extract"},
        {"short help", {"-h"}, 0, true, "install"},
        {"help subcommand", {"help"}, 0, true, "video"},
        {"help of a command", {"help", "install"}, 0, true, "--no-video"},
        {"command help", {"dump", "--help"}, 0, true, "--palette"},
        {"help of a path", {"dump", "--help"}, 0, true, "Folder to write into"},
        {"help of the step", {"video", "--help"}, 0, true, "(0 counts as 1)"},
        {"version", {"--version"}, 0, true, "0.1.0"},
        {"short version", {"-V"}, 0, true, "0.1.0"},
        {"no command", {"--no-video"}, 2, false, "error"},
        {"unknown command", {"extract"}, 2, false, "error: unknown command 'extract'"},
        {"unknown option", {"--palette", "x"}, 2, false, "error: unknown option '--palette'"},
        {"missing positional", {"install", "/cd"}, 2, false, "DEST"},
        {"empty path", {"list", ""}, 2, false, "error"},
        {"negative step", {"video", "a", "b", "--every", "-1"}, 2, false, "error"},
        {"step too large",
         {"video", "a", "b", "--every", "18446744073709551616"},
         2,
         false,
         "error"},
        {"fractional step", {"video", "a", "b", "--every", "1.5"}, 2, false, "error"},
        {"repeated option",
         {"dump", "a", "b", "--filter", "x", "--filter", "y"},
         2,
         false,
         "error"},
        {"repeated flag", {"install", "a", "b", "--no-video", "--no-video"}, 2, false, "error"},
        {"invalid text", {"dump", "a", "b", "--filter", "\xff"}, 2, false, "error"},
        {"no short forms", {"video", "a", "b", "-e", "3"}, 2, false, "error"},
    };
    for (const auto& c : cases) {
        // Every row runs through the same checks, so the label is what tells in a failure message
        // which row it was.
        SCOPED_TRACE(c.label);
        auto p = parse(c.args);
        ASSERT_TRUE(std::holds_alternative<int>(p.result));
        EXPECT_EQ(std::get<int>(p.result), c.code);
        const std::string& text = c.on_stdout ? p.out : p.err;
        EXPECT_NE(text.find(c.contains), std::string::npos)
            << "out: " << p.out << "\nerr: " << p.err;
        // The other stream must stay empty: help and version write to standard output alone,
        // errors to the error stream alone.
        EXPECT_TRUE((c.on_stdout ? p.err : p.out).empty());
        // A usage error is one line and where to read more, not the whole help.
        if (c.code == 2 && !c.args.empty()) {
            // Two newlines are the error line and the line that points to --help. The row without
            // arguments also has code 2 but is left out, since it expects the program's
            // description.
            EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 2) << p.err;
            EXPECT_NE(p.err.find("--help'.\n"), std::string::npos) << p.err;
        }
    }
}

} // namespace
} // namespace saltmarch::extract
