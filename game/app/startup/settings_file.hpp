#pragma once
// The settings file: read anew for every use, written whole for every change,
// never torn (a temporary file renamed over it) and never silently lost (a
// file that does not read is kept beside it as config.json.broken, with one
// warning a run).

#include "game/settings/config.hpp"

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace saltmarch {

// A settings file larger than this is no file of ours and is not read.
inline constexpr std::size_t settings_file_limit = std::size_t{1} << 20;

// Where the file of one configuration folder lies; the folders are the
// platform's (config_home) unless a caller passes others.
struct SettingsPlace {
    std::optional<std::filesystem::path> config_home;

    static SettingsPlace system();
    // C/Saltmarch/config.json; none without C.
    std::optional<std::filesystem::path> config_path() const;
    // C/Quorle/config.json, read when the first cannot be, never written.
    std::optional<std::filesystem::path> older_path() const;
};

std::optional<std::filesystem::path> config_path();

// Never fails: the file, else the older file, else the defaults. A file that
// is there but does not read is named once a run on `warnings`.
Config load_config(const SettingsPlace& place, std::ostream& warnings);
Config load_config();

// A failure is named on `warnings` ("could not save the settings: ...") and
// otherwise dropped: the change stays in the caller's copy. A file there that
// does not read is kept aside as config.json.broken first.
bool save_config(const SettingsPlace& place, const Config& config, std::ostream& warnings);
// The same, naming a failure on the error stream.
void save_config(const SettingsPlace& place, const Config& config);
void save_config(const Config& config);

// Each one load_config, one member replaced, one save_config.
Table load_best_table(const SettingsPlace& place, std::ostream& err);
void save_modern_mouse(const SettingsPlace& place, bool modern_mouse);
void save_panel_settings(const SettingsPlace& place, const PanelSettings& panels);
// The best players always; the name only when the run passes one.
void save_config_at_exit(const SettingsPlace& place, const Table& best,
                         const std::optional<std::string>& player_name);

} // namespace saltmarch
