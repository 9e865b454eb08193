/*
 * Loads and saves the settings as whole records. A load sorts the outcome of reading the current
 * file into four states and, by state, uses it or falls back to the older file or the defaults; a
 * save converts the record, makes the folder, moves an unusable file aside and replaces the file.
 * The small savers at the end load, change their own members and save, so what was stored before
 * by others is kept. Settings found in the older folder reach the current one with the first save
 * after loading them.
 */
#include "game/app/startup/settings_file.hpp"

#include "formats/files.hpp"
#include "formats/utf8.hpp"
#include "game/assets/error_chain.hpp"
#include "game/platform/folders.hpp"
#include "game/settings/config_json.hpp"

#include <iostream>
#include <ostream>
#include <set>
#include <string>
#include <variant>

namespace saltmarch {

namespace {

struct Missing {};
// Could not be opened or read: the older file is tried.
struct Unreadable {};
// There but not ours: kept aside by the next saving. `try_older` as the file
// format says: content that is no UTF-8 text falls back to the older file,
// text that is no settings record to the defaults.
struct Broken {
    std::string reason;
    bool try_older = false;
};
using FileState = std::variant<Config, Missing, Unreadable, Broken>;

FileState read_settings(const std::filesystem::path& path) {
    auto content = read_file_at_most(path, settings_file_limit);
    if (!content) {
        // An Io error means the file could not be opened or read; a failure of another kind is
        // taken as the size limit being passed.
        const auto* io = std::get_if<FormatError::Io>(&content.error().value);
        if (io == nullptr) return Broken{"larger than 1 MiB", true};
        if (io->code == std::errc::no_such_file_or_directory) return Missing{};
        return Unreadable{};
    }
    const std::string_view text(reinterpret_cast<const char*>(content->data()), content->size());
    if (!valid_utf8(text)) return Broken{"not UTF-8 text", true};
    auto config = parse_config(text);
    if (!config) return Broken{config.error(), false};
    return std::move(*config);
}

// One warning a run for each file that does not read.
void warn_once(std::ostream& warnings, const std::filesystem::path& path, const Broken& broken,
               const std::optional<std::filesystem::path>& used) {
    static std::set<std::string> warned;
    // insert gives false for a path already in the set, so later loads of the same bad file stay
    // quiet. The set lasts as long as the process and is shared by all callers, whatever stream
    // they pass.
    if (!warned.insert(path.native()).second) return;
    warnings << "settings: " << display_path(path) << " could not be read (" << broken.reason
             << "); using " << (used ? display_path(*used) : std::string("the defaults")) << '\n'
             << std::flush;
}

} // namespace

SettingsPlace SettingsPlace::system() {
    return {saltmarch::config_home()};
}

std::optional<std::filesystem::path> SettingsPlace::config_path() const {
    if (!config_home) return std::nullopt;
    return *config_home / "Saltmarch" / "config.json";
}

std::optional<std::filesystem::path> SettingsPlace::older_path() const {
    if (!config_home) return std::nullopt;
    return *config_home / "Quorle" / "config.json";
}

std::optional<std::filesystem::path> config_path() {
    return SettingsPlace::system().config_path();
}

Config load_config(const SettingsPlace& place, std::ostream& warnings) {
    const auto path = place.config_path();
    // Held back until the older file has been tried, so that the warning can name the settings
    // really used.
    std::optional<Broken> broken;
    if (path) {
        FileState state = read_settings(*path);
        if (auto* config = std::get_if<Config>(&state)) return std::move(*config);
        if (auto* bad = std::get_if<Broken>(&state)) {
            if (!bad->try_older) {
                warn_once(warnings, *path, *bad, std::nullopt);
                return default_config();
            }
            broken = std::move(*bad);
        }
    }
    if (const auto older = place.older_path()) {
        FileState state = read_settings(*older);
        if (auto* config = std::get_if<Config>(&state)) {
            // `path` has a value here: `broken` is set only inside the branch that tested it.
            if (broken) warn_once(warnings, *path, *broken, older);
            return std::move(*config);
        }
    }
    if (broken) warn_once(warnings, *path, *broken, std::nullopt);
    return default_config();
}

Config load_config() {
    return load_config(SettingsPlace::system(), std::cerr);
}

bool save_config(const SettingsPlace& place, const Config& config, std::ostream& warnings) {
    const auto path = place.config_path();
    if (!path) return false;
    // Converted before the disk is touched, so a record that cannot be turned into JSON leaves the
    // file there as it was.
    const auto text = config_json(config);
    if (!text) {
        warnings << "could not save the settings: " << text.error() << '\n' << std::flush;
        return false;
    }
    const auto failed = [&](const FormatError& error) {
        warnings << "could not save the settings: " << error.display() << '\n' << std::flush;
        return false;
    };
    if (auto made = create_dirs(path->parent_path()); !made) return failed(made.error());
    // Read again here, because a save knows nothing of an earlier load. When a file did not parse
    // and the load gave the defaults, this step keeps the user's text from being replaced by them.
    if (std::holds_alternative<Broken>(read_settings(*path))) {
        std::filesystem::path kept = *path;
        // `+=` joins without a separator, giving config.json.broken; `/=` would name an entry
        // inside config.json.
        kept += ".broken";
        // Not kept aside, the file would be lost to the write below.
        if (auto moved = rename_file(*path, kept); !moved) return failed(moved.error());
    }
    auto written = replace_file(
        *path, Bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
    if (!written) return failed(written.error());
    return true;
}

void save_config(const SettingsPlace& place, const Config& config) {
    (void)save_config(place, config, std::cerr);
}

void save_config(const Config& config) {
    save_config(SettingsPlace::system(), config);
}

Table load_best_table(const SettingsPlace& place, std::ostream& err) {
    return load_config(place, err).best;
}

void save_modern_mouse(const SettingsPlace& place, bool modern_mouse) {
    Config config = load_config(place, std::cerr);
    config.modern_mouse = modern_mouse;
    save_config(place, config);
}

void save_panel_settings(const SettingsPlace& place, const PanelSettings& panels) {
    Config config = load_config(place, std::cerr);
    config.panels = panels;
    save_config(place, config);
}

void save_config_at_exit(const SettingsPlace& place, const Table& best,
                         const std::optional<std::string>& player_name) {
    // The table and the name come from the run and the rest from the file, so a mouse or panel
    // setting saved during the run is not undone here.
    Config config = load_config(place, std::cerr);
    config.best = best;
    if (player_name) config.player_name = *player_name;
    save_config(place, config);
}

} // namespace saltmarch
