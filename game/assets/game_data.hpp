#pragma once
// The game data set: the archives, palette, palette animation, tile sets and
// executable strings of a data folder, opened once at start-up and shared
// read-only by every loader until the program ends. Also the one
// case-insensitive lookup of files in the data folder, the mission list and
// the opening of one mission's archive.

#include "formats/archive.hpp"
#include "formats/bytes.hpp"
#include "formats/exe_strings.hpp"
#include "formats/image.hpp"
#include "formats/map.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace saltmarch {

// Why the data set, a mission or its map could not be had: a reader's error
// exactly as the reader gave it, or one of the data set's own messages.
struct DataError {
    std::variant<FormatError, std::string> value;
    // The file the reader was reading, as shown, when the reader's own text
    // does not name it: messages then read "<file>: <text>".
    std::string file{};

    DataError(FormatError error) : value(std::move(error)) {}
    DataError(std::string text) : value(std::move(text)) {}

    // The reader's display text, or the message, after the file.
    std::string display() const;
    // The same error said of `path`, unless it names a file already.
    DataError in_file(const std::filesystem::path& path) &&;

    bool operator==(const DataError&) const = default;
};

template <typename T>
using DataExpected = std::expected<T, DataError>;

struct GameData {
    Archive maplib;
    Archive objects;
    Archive controlg;
    std::optional<Archive> controlm;
    std::optional<Archive> sounds;
    std::filesystem::path dir;
    Palette palette{};
    std::vector<PaletteCycle> cycles;
    std::vector<TileSet> tile_sets;
    // Entry i: some cycle animates palette index i.
    std::array<bool, 256> animated{};
    ExeStrings strings;
};

// maplib.dkx, data/objects.dkx and data/controlg.dkx are required;
// controlm.dkx, sound/sounds.dkx and harrow.exe are optional.
DataExpected<GameData> open_game_data(const std::filesystem::path& dir);

// The first entry of the folder, in listing order, whose name equals `name`
// with only A-Z folded to a-z; the path keeps the name as stored on disk.
DataExpected<std::optional<std::filesystem::path>> find_file(const std::filesystem::path& folder,
                                                             std::string_view name);

// Lower-case base names of the data folder's archives that hold a terrain map,
// "demo" left out, sorted.
DataExpected<std::vector<std::string>> list_missions(const GameData& data);

// The archive "{name}.dkx" of the data folder. The name may come from a peer
// or a saved game, so one that could reach outside the folder is not found.
DataExpected<Archive> open_mission(const GameData& data, std::string_view name);

// The mission's "b_MAPA" grid; the name is only used in the message.
DataExpected<CellGrid> load_terrain_map(const Archive& mission, std::string_view name);

// A file of the data folder's `video` folder.
std::optional<std::filesystem::path> video_path(const GameData& data, std::string_view file);

// "harrow{n}.mid" in the folder.
std::optional<std::filesystem::path> midi_tune_path(const std::filesystem::path& folder,
                                                    std::uint32_t n);

} // namespace saltmarch
