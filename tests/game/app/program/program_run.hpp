#pragma once
// The game program started as a process, with a home of its own, no display
// unless a test gives one, and its streams caught.

#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace saltmarch::test {

struct ProgramRun {
    int code = -1;
    std::string out, err;
};

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `home` holds the settings (config/) and the user's data (data/).
inline ProgramRun run_program(const std::filesystem::path& home, const std::string& arguments,
                              int timeout_s = 30) {
    const auto out = home / "stdout", err = home / "stderr";
    const int code = run_command(fmt::format(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SALTMARCH_DATA HOME='{0}' "
        "XDG_CONFIG_HOME='{0}/config' XDG_DATA_HOME='{0}/data' SDL_AUDIODRIVER=dummy "
        "timeout {1} {2} {3} >'{4}' 2>'{5}' </dev/null",
        home.string(), timeout_s, SALTMARCH_PROGRAM, arguments, out.string(), err.string()));
    return {code, slurp(out), slurp(err)};
}

} // namespace saltmarch::test
