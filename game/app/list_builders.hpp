#pragma once
// The lists the screens show, each built in one pass from one input: the
// multiplayer missions, the saved games of a folder, the CD tracks and the
// icon grid of an information-panel list.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {

struct App;
struct LoadPanelEntry;

// "{title}  (up to {seats})" for each (mission index, seats).
std::vector<std::string>
build_menu_rows(const App& app, const std::vector<std::pair<std::size_t, std::uint64_t>>& missions);
// The names of the missions at those indexes.
std::vector<std::string> build_menu_lines(const App& app, const std::vector<std::size_t>& indexes);

// The regular files of the folder, in listing order; what cannot be read is
// skipped.
std::vector<std::filesystem::path> collect_save_entries(const std::filesystem::path& folder);
// One entry per file named *.json (exactly) that reads as a saved game.
std::vector<LoadPanelEntry> collect_load_entries(const std::filesystem::path& folder);
// (track number, path) of each wav, flac or ogg file (any case) whose name
// gives a track number.
std::vector<std::pair<std::uint32_t, std::filesystem::path>>
collect_track_files(const std::filesystem::path& folder);

struct PanelIcon {
    std::size_t index = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PanelIcon&) const = default;
};
// The shown entries from `first` on, at most `count`, four to a row.
std::vector<PanelIcon> layout_panel_icons(const std::vector<bool>& shown, std::size_t first,
                                          std::size_t count);

} // namespace saltmarch
