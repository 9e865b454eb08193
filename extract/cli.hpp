#pragma once
// The command line of the installer and inspector program.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>

namespace saltmarch::extract {

struct Install {
    std::filesystem::path cd;
    std::filesystem::path dest;
    bool no_video = false;
};
struct List {
    std::filesystem::path archive;
};
struct Dump {
    std::filesystem::path archive;
    std::filesystem::path out;
    std::optional<std::string> palette;
    std::optional<std::string> filter;
};
struct Video {
    std::filesystem::path avi;
    std::filesystem::path out;
    std::uint64_t every = 50;
};

using Cli = std::variant<Install, List, Dump, Video>;

// Either the command to run, or the exit code after the parser has printed
// help or version (0) or a usage error (2) to `out` or `err`.
std::variant<Cli, int> parse_command_line(int argc, const char* const* argv, std::ostream& out,
                                          std::ostream& err);

} // namespace saltmarch::extract
