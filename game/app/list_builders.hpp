#pragma once
// The lists the front-end screens show, each built in one pass from one
// input: the multiplayer set-up's missions, the custom missions' names and
// the saved games of a folder. The CD tracks are the music's own
// (game/audio/music.hpp) and the information panel's icon grid the
// interface's (game/ui/load_panel.hpp).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {

struct FrontEnd;
struct LoadPanelEntry;

// "{title}  (up to {seats})" for each (mission index, seats); a mission
// without a title shows only its seats.
std::vector<std::string>
build_menu_rows(const FrontEnd& front,
                const std::vector<std::pair<std::size_t, std::uint64_t>>& missions);
// The name of each mission of the list, one line per index (an index outside
// the App's missions gives an empty line, so that lines and rows stay
// aligned).
std::vector<std::string> build_menu_lines(const FrontEnd& front,
                                          std::span<const std::size_t> indexes);

// One entry per regular file named *.json (exactly that, in lower case), in
// listing order; a file that does not read as a saved game is listed with its
// reason.
std::vector<LoadPanelEntry> collect_load_entries(const std::filesystem::path& folder);

} // namespace saltmarch
