/*
 * Works out the per-user folders from environment variables, falling back to a fixed folder under
 * HOME, and finds the running program through /proc; a place that can't be determined comes back
 * as none. Paths are only computed: no folder is created or checked for existence.
 */
#include "game/platform/folders.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace saltmarch {

namespace {

std::optional<std::filesystem::path> absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    // One test covers both the empty and the relative value, since an empty string begins with its
    // terminator and not with '/'.
    if (value == nullptr || *value != '/') return std::nullopt;
    return std::filesystem::path(value);
}

// The XDG folder, else the given folder below the home.
std::optional<std::filesystem::path> xdg_folder(const char* variable, std::string_view below_home) {
    if (auto folder = absolute_variable(variable)) return folder;
    if (auto home = absolute_variable("HOME")) return *home / below_home;
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> config_home() {
    return xdg_folder("XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> data_home() {
    return xdg_folder("XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> executable_path() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) return std::nullopt;
    return path;
}

PlatformPlaces system_places() {
    return {config_home(), data_home(), executable_path()};
}

bool stderr_is_terminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace saltmarch
