/*
 * Turns the front end's mission data and a folder of saved games into the rows that the list
 * screens show. The two mission builders make one row per input item, in input order, so a row
 * number can be used as an index into the caller's list. The saved-game builder filters instead,
 * so its rows are numbered apart from the folder's files.
 */
#include "game/app/list_builders.hpp"

#include "formats/folder_entries.hpp"
#include "game/app/front_end.hpp"
#include "game/app/saving.hpp"

#include <fmt/format.h>

namespace saltmarch {

namespace {

// Only the last dot-separated part of the name counts: "a.json.gz" is not one.
bool json_named(const std::filesystem::path& path) {
    // A bare ".json" counts too: its dot is at 0 and the rest is "json".
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && name.compare(dot + 1, std::string::npos, "json") == 0;
}

} // namespace

std::vector<std::string>
build_menu_rows(const FrontEnd& front,
                const std::vector<std::pair<std::size_t, std::uint64_t>>& missions) {
    std::vector<std::string> rows;
    rows.reserve(missions.size());
    for (const auto& [index, seats] : missions) {
        // The conditional yields a temporary in both cases; binding it to the reference keeps it
        // alive until the row is formatted.
        const std::string& title =
            index < front.mission_titles.size() ? front.mission_titles[index] : std::string();
        rows.push_back(fmt::format("{}  (up to {})", title, seats));
    }
    return rows;
}

std::vector<std::string> build_menu_lines(const FrontEnd& front,
                                          std::span<const std::size_t> indexes) {
    std::vector<std::string> lines;
    lines.reserve(indexes.size());
    for (const std::size_t index : indexes)
        lines.push_back(index < front.missions.size() ? front.missions[index] : std::string());
    return lines;
}

std::vector<LoadPanelEntry> collect_load_entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files = collect_save_entries(folder);
    std::vector<LoadPanelEntry> entries;
    entries.reserve(files.size());
    for (const std::filesystem::path& path : files)
        if (json_named(path))
            if (auto entry = load_panel_entry(path)) entries.push_back(std::move(*entry));
    return entries;
}

} // namespace saltmarch
