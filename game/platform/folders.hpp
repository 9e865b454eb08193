#pragma once
// Where this system keeps a user's settings and data, where the running
// program lies, and whether the error stream is a terminal. The places are
// gathered into one value so that the start-up code can be given other ones
// (PlatformPlaces{} is the null twin: none of them known).

#include <filesystem>
#include <optional>

namespace saltmarch {

struct PlatformPlaces {
    // $XDG_CONFIG_HOME, else ~/.config; none without either.
    std::optional<std::filesystem::path> config_home;
    // $XDG_DATA_HOME, else ~/.local/share; none without either.
    std::optional<std::filesystem::path> data_home;
    // The running program's file.
    std::optional<std::filesystem::path> executable;
};

// Read from the environment now. A variable set empty counts as unset, and
// a relative one too (the XDG rule: it would name another folder from each
// working folder).
PlatformPlaces system_places();

std::optional<std::filesystem::path> config_home();
std::optional<std::filesystem::path> data_home();
std::optional<std::filesystem::path> executable_path();

bool stderr_is_terminal();

} // namespace saltmarch
