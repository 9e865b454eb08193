/*
 * Settles the game data folder by trying sources in a fixed order: the folder given, taken as it
 * is, then the remembered one and the candidates, which must pass has_game_data. If none serves, a
 * welcome box leads into a loop of folder picks that ends with usable data, a finished copy from
 * the CD, a cancel or an error. A picked or copied folder goes into the settings file, so the next
 * run finds it before it looks at the candidates.
 */
#include "game/app/startup/data_folder.hpp"

#include "formats/install.hpp"
#include "game/app/startup/settings_file.hpp"

#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace saltmarch {

namespace {

constexpr std::string_view title = "Saltmarch";
constexpr std::string_view welcome_text =
    "Welcome to Saltmarch.\n\nIt plays Harrowmere with the original game's data. Choose the "
    "Harrowmere CD (or a mounted image of it), or the folder the game is installed in.";
constexpr std::string_view picker_title = "Choose the Harrowmere CD or install folder";
constexpr std::string_view left_on_cd_text =
    "This installation keeps the game's data on the CD. Please choose the CD instead.";
constexpr std::string_view no_data_text =
    "This folder does not hold Harrowmere. Please choose the CD (or a mounted image of it), or "
    "the folder the game is installed in.";

// For a dialog that failed, as opposed to one the user cancelled; the text names ways to set the
// folder without a dialog.
ErrorChain cannot_ask(const std::string& reason) {
    return ErrorChain("cannot ask for the game data folder (" + reason +
                      "); start with --data FOLDER or set SALTMARCH_DATA");
}

// A lookup that fails and an entry that is not there both give false.
bool holds_entry(const std::filesystem::path& folder, std::string_view name) {
    auto found = find_in_dir(folder, name);
    return found && found->has_value();
}

SettingsPlace settings_place(const PlatformPlaces& places) {
    return {places.config_home};
}

// In order of preference. The first is relative to the working directory; a program at
// /opt/x/bin/game adds /opt/x/bin/gamedata and /opt/x/bin/../Resources/gamedata, the latter
// fitting the layout of a macOS bundle.
std::vector<std::filesystem::path> candidates(const PlatformPlaces& places) {
    std::vector<std::filesystem::path> out = {"gamedata"};
    if (places.executable && places.executable->has_parent_path()) {
        const auto folder = places.executable->parent_path();
        out.push_back(folder / "gamedata");
        out.push_back(folder / "../Resources/gamedata");
    }
    return out;
}

} // namespace

std::filesystem::path install_target(const PlatformPlaces& places) {
    const std::filesystem::path home = places.data_home.value_or(".");
    // With an error code, is_directory returns false instead of throwing, so a folder that cannot
    // be examined falls through to the Saltmarch path.
    std::error_code error;
    if (std::filesystem::is_directory(home / "Quorle" / "gamedata", error))
        return home / "Quorle" / "gamedata";
    return home / "Saltmarch" / "gamedata";
}

void remember_data_folder(const PlatformPlaces& places, const std::filesystem::path& folder) {
    const SettingsPlace place = settings_place(places);
    // Loaded afresh and changed in one field, so that the other settings survive the save.
    Config config = load_config(place, std::cerr);
    config.data = folder;
    save_config(place, config);
}

std::expected<DataFolderChoice, ErrorChain>
choose_data_folder(const std::optional<std::filesystem::path>& given, Dialogs& dialogs,
                   const PlatformPlaces& places, std::ostream& progress) {
    if (given) return *given;
    const Config config = load_config(settings_place(places), std::cerr);
    // A remembered folder that no longer passes is skipped but not erased; the setting stays until
    // a later pick replaces it.
    if (config.data && has_game_data(*config.data)) return *config.data;
    for (const auto& candidate : candidates(places))
        if (has_game_data(candidate)) return candidate;

    auto welcome =
        dialogs.message(title, welcome_text, DialogKind::Information, DialogButtons::OkCancel);
    if (!welcome) return std::unexpected(cannot_ask(welcome.error()));
    if (*welcome != DialogAnswer::Ok) return DataFolderCancelled{};

    for (;;) {
        auto picked = dialogs.pick_folder(picker_title);
        // Two layers: no outer value means the dialog failed, an empty inner one that the user
        // cancelled. Both must be ruled out before the double dereference below.
        if (!picked) return std::unexpected(cannot_ask(picked.error()));
        if (!*picked) return DataFolderCancelled{};
        const std::filesystem::path folder = **picked;
        // Tested before the CD check, so a folder that would pass both is used in place and
        // nothing is copied.
        if (has_game_data(folder)) {
            remember_data_folder(places, folder);
            return folder;
        }
        if (is_game_cd(folder)) {
            const std::filesystem::path target = install_target(places);
            const std::string confirm =
                "Saltmarch will copy the game's data (about 250 MB) from the CD to\n" +
                display_path(target) +
                "\n\nThis takes a minute or two; the game starts when it is done.";
            auto answer =
                dialogs.message(title, confirm, DialogKind::Information, DialogButtons::OkCancel);
            if (!answer) return std::unexpected(cannot_ask(answer.error()));
            if (*answer != DialogAnswer::Ok) return DataFolderCancelled{};
            auto copied =
                context_installing(install_from_cd(folder, target, true, progress), target);
            // Returning here keeps a failed copy out of the settings; the target is remembered
            // only once the copy has succeeded.
            if (!copied) return std::unexpected(std::move(copied).error());
            remember_data_folder(places, target);
            return target;
        }
        // Reached when the folder is neither usable data nor the CD. This entry marks an
        // installation whose data stayed on the CD, which gets the more exact advice; after the
        // warning the picker opens again.
        const bool left_on_cd = holds_entry(folder, "maplib.dkx");
        auto warned = dialogs.message(title, left_on_cd ? left_on_cd_text : no_data_text,
                                      DialogKind::Warning, DialogButtons::Ok);
        if (!warned) return std::unexpected(cannot_ask(warned.error()));
    }
}

} // namespace saltmarch
