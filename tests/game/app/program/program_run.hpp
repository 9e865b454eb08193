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

inline bool have(const char* tool) {
    return std::filesystem::exists(std::string("/usr/bin/") + tool);
}

// The window tests' tools: a virtual display, xdotool to drive it, and
// Pillow's grab of it through XCB with numpy to read the grabs.
inline bool can_grab() {
    return have("xvfb-run") && have("xdotool") &&
           run_command("/usr/bin/python3 -c 'import numpy; from PIL import "
                       "features; exit(not features.check(\"xcb\"))'") == 0;
}
inline constexpr const char* kGrabTools = "xvfb xauth xdotool python3-numpy python3-pil";

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `home` holds the settings (config/) and the user's data (data/). The
// time-out only bounds a fault: the sanitized program on a loaded machine
// runs ten times slower than alone.
inline ProgramRun run_program(const std::filesystem::path& home, const std::string& arguments,
                              int timeout_s = 120) {
    const auto out = home / "stdout", err = home / "stderr";
    const int code = run_command(fmt::format(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SALTMARCH_DATA HOME='{0}' "
        "XDG_CONFIG_HOME='{0}/config' XDG_DATA_HOME='{0}/data' SDL_AUDIODRIVER=dummy "
        "timeout {1} {2} {3} >'{4}' 2>'{5}' </dev/null",
        home.string(), timeout_s, SALTMARCH_PROGRAM, arguments, out.string(), err.string()));
    return {code, slurp(out), slurp(err)};
}

// Runs `command` (a shell command line) in a virtual display of that screen
// (width x height x depth), with `home` as the player's home and the dummy
// sound driver, for at most `timeout_s` seconds. Its output goes to `log`
// when one is named. The display's number comes from the shell's process
// id, so that window tests run side by side take different displays.
inline int run_in_display(const std::filesystem::path& home, const std::string& command,
                          int timeout_s, const std::filesystem::path& log = {},
                          const std::string& screen = "1024x768x24") {
    return run_command(
        fmt::format("env HOME='{0}' XDG_CONFIG_HOME='{0}/config' XDG_DATA_HOME='{0}/data' "
                    "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout {1} xvfb-run -a -n "
                    "$((100 + $$ % 20000)) -s '-screen 0 {2}' {3}{4}",
                    home.string(), timeout_s, screen, command,
                    log.empty() ? std::string() : fmt::format(" >'{}' 2>&1", log.string())));
}

#ifdef SALTMARCH_EXTRACT_PROGRAM
// Exports the pictures of `archive` whose names hold `filter` into `out` as
// the installer's dump writes them, coloured by the archive's own bitmap of
// that name (the menus' backgrounds carry their palettes).
inline int export_pictures(const std::filesystem::path& archive, const std::string& filter,
                           const std::filesystem::path& out) {
    return run_command(fmt::format("'{0}' dump '{1}' '{2}' --palette '{1}:{3}' --filter '{3}' "
                                   ">/dev/null",
                                   SALTMARCH_EXTRACT_PROGRAM, archive.string(), out.string(),
                                   filter));
}
#endif

} // namespace saltmarch::test
