#include "game/app/list_builders.hpp"

#include "game/app/app.hpp"
#include "game/app/saving.hpp"
#include "game/audio/music.hpp"

#include <fmt/format.h>

#include <charconv>
#include <system_error>

namespace saltmarch {

namespace {

// The file name's last dot-separated part.
std::string extension_of(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

template <typename Each>
void list_folder(const std::filesystem::path& folder, Each each) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        each(*it);
    }
}

} // namespace

std::vector<std::string>
build_menu_rows(const App& app,
                const std::vector<std::pair<std::size_t, std::uint64_t>>& missions) {
    std::vector<std::string> rows;
    rows.reserve(missions.size());
    for (const auto& [index, seats] : missions) {
        const std::string& title =
            index < app.mission_titles.size() ? app.mission_titles[index] : std::string();
        rows.push_back(fmt::format("{}  (up to {})", title, seats));
    }
    return rows;
}

std::vector<std::string> build_menu_lines(const App& app, const std::vector<std::size_t>& indexes) {
    std::vector<std::string> lines;
    lines.reserve(indexes.size());
    for (const std::size_t index : indexes)
        if (index < app.missions.size()) lines.push_back(app.missions[index]);
    return lines;
}

std::vector<std::filesystem::path> collect_save_entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    list_folder(folder, [&](const std::filesystem::directory_entry& entry) {
        std::error_code error;
        if (entry.is_regular_file(error) && !error) entries.push_back(entry.path());
    });
    return entries;
}

std::vector<LoadPanelEntry> collect_load_entries(const std::filesystem::path& folder) {
    std::vector<LoadPanelEntry> entries;
    for (const auto& path : collect_save_entries(folder))
        if (extension_of(path) == "json")
            if (auto entry = load_panel_entry(path)) entries.push_back(std::move(*entry));
    return entries;
}

std::vector<std::pair<std::uint32_t, std::filesystem::path>>
collect_track_files(const std::filesystem::path& folder) {
    std::vector<std::pair<std::uint32_t, std::filesystem::path>> tracks;
    for (const auto& path : collect_save_entries(folder)) {
        if (const auto number = track_number(path)) tracks.emplace_back(*number, path);
    }
    return tracks;
}

std::vector<PanelIcon> layout_panel_icons(const std::vector<bool>& shown, std::size_t first,
                                          std::size_t count) {
    std::vector<PanelIcon> icons;
    for (std::size_t index = first; index < shown.size() && icons.size() < count; ++index) {
        if (!shown[index]) continue;
        icons.push_back(PanelIcon{.index = index,
                                  .x = static_cast<std::int32_t>(9 + 48 * (index % 4)),
                                  .y = static_cast<std::int32_t>(210 + 51 * (index / 4))});
    }
    return icons;
}

} // namespace saltmarch
