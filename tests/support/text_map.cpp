/*
 * Turns a drawn map into the arrays a scene is built from. The constructor checks the rows once,
 * so that ground() can resolve each cell inside the map to a legend character without failing.
 * cells() builds the tile grid from those grounds, and terrain_words() folds such a grid into one
 * word a cell, so it needs a grid made from the same map. Arrays run row by row from the top, with
 * whole layers one after the other.
 */
#include "tests/support/text_map.hpp"

#include "tests/support/synthetic_world.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace saltmarch::test {

namespace {

constexpr std::string_view kGrounds = "~,-@#.:^=nswe";

// Keeps the plain land cell's set id in the high byte and swaps the tile number: 34 gives 0x0322.
std::uint16_t land_tile(std::uint16_t tile) {
    return static_cast<std::uint16_t>((kLandCell & 0xFF00U) | tile);
}

// Layer 0's cell of each ground.
std::uint16_t ground_cell(char g) {
    switch (g) {
    case kSea:
    case kShallows:
    case kWhirl:
    case kReefRock:
        // These four share the plain sea cell on layer 0; cells() puts what tells three of them
        // apart on layer 1.
        return kSeaCell;
    case kShore:
        return kShoreCell;
    case kBeach:
        return kBeachCell;
    case kBareLand:
        return 0;
    case kCoastNorth:
        return land_tile(34);
    case kCoastSouth:
        return land_tile(37);
    case kCoastWest:
        return land_tile(30);
    case kCoastEast:
        return land_tile(32);
    default:
        return kLandCell;
    }
}

// The land tile whose shore faces the water on the given sides (bits 1
// north, 2 east, 4 south, 8 west): one side or two that meet at a corner.
// Land with water on no such sides keeps the plain tile.
std::uint16_t coast_cell(unsigned sides, std::uint16_t set) {
    std::uint16_t tile = 1;
    switch (sides) {
    case 9:
        tile = 2;
        break;
    case 3:
        tile = 7;
        break;
    case 12:
        tile = 12;
        break;
    case 6:
        tile = 17;
        break;
    case 8:
        tile = 30;
        break;
    case 2:
        tile = 32;
        break;
    case 1:
        tile = 34;
        break;
    case 4:
        tile = 37;
        break;
    default:
        break;
    }
    // Tile 1 means no shape was found, as for 0, for 5 (north and south) or for three sides. The
    // plain land cell is then returned whatever the set, so an unshaped beach becomes 0x0301.
    // Otherwise only the set's high byte counts: sides 9 with kBeachCell give 0x0702.
    if (tile == 1) return kLandCell;
    return static_cast<std::uint16_t>((set & 0xFF00U) | tile);
}

// Cut to four bits so that it fits one layer's slot in a terrain word; an id not in the table
// gives 0.
std::uint32_t set_code(std::uint8_t set_id) {
    for (const WorldTileSet& set : kWorldTileSets)
        if (set.id == set_id) return set.code & 15U;
    return 0;
}

} // namespace

bool is_ground(char c) {
    return kGrounds.find(c) != std::string_view::npos;
}

bool is_water_ground(char g) {
    return g == kSea || g == kShallows || g == kShore || g == kWhirl || g == kReefRock;
}

TextMap::TextMap(std::vector<std::string> lines, char marks_on, std::map<char, char> grounds)
    : rows(std::move(lines)), marked(marks_on), letters(std::move(grounds)) {
    // Must come first: the checks below measure every row against rows[0], and terrain_words()
    // divides by the cell count.
    if (rows.empty() || rows[0].empty()) throw std::invalid_argument("a map needs cells");
    for (const std::string& row : rows) {
        if (row.size() != rows[0].size()) {
            throw std::invalid_argument(
                fmt::format("map row \"{}\" is not {} cells wide", row, rows[0].size()));
        }
    }
    width = static_cast<std::uint32_t>(rows[0].size());
    height = static_cast<std::uint32_t>(rows.size());
    if (marked != 0 && !is_ground(marked))
        throw std::invalid_argument(fmt::format("'{}' is no ground", marked));
    for (const auto& [letter, g] : letters) {
        if (!is_ground(g))
            throw std::invalid_argument(fmt::format("map letter '{}' stands on no ground", letter));
    }
    // Only a map with marked 0 can fail here; with a ground for marks, any unknown character is
    // accepted as one.
    for (const std::string& row : rows) {
        for (char c : row) {
            if (!is_ground(c) && marked == 0 && !letters.contains(c))
                throw std::invalid_argument(fmt::format("map letter '{}' names no thing", c));
        }
    }
}

char TextMap::ground(std::uint32_t x, std::uint32_t y) const {
    const char c = rows[y][x];
    // The legend wins over letters, so an entry for a ground character such as 'n' has no effect.
    if (is_ground(c)) return c;
    const auto found = letters.find(c);
    return found != letters.end() ? found->second : marked;
}

// Compares the drawn characters, not the grounds, so it finds a legend character as well as a
// mark.
Cell TextMap::find(char c) const {
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::size_t x = rows[y].find(c);
        if (x != std::string::npos)
            return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    }
    return {-1, -1};
}

std::uint32_t TextMap::layers() const {
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            if (ground(x, y) == kRock) return 7;
    return 2;
}

std::vector<std::uint16_t> TextMap::cells(bool coast, bool beaches) const {
    const std::size_t plane = std::size_t{width} * height;
    std::vector<std::uint16_t> out(plane * layers(), 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const char g = ground(x, y);
            // The same index serves every layer once its offset is added: on a map 10 wide and 5
            // high, cell (3, 2) is 23 on layer 0 and 73 on layer 1.
            const std::size_t at = x + std::size_t{y} * width;
            out[at] = ground_cell(g);
            if (g == kShallows) out[plane + at] = kShoalCell;
            if (g == kWhirl) out[plane + at] = kWhirlCell;
            if (g == kReefRock) out[plane + at] = kReefCell;
            if (g == kRock) out[6 * plane + at] = kRockCell;
        }
    }
    if (!coast) return out;
    // A step of -1 from 0 wraps to the largest unsigned value, so the one upper bound also rejects
    // cells left of or above the map. Beyond the edge there is no water.
    const auto water = [&](std::uint32_t x, std::uint32_t y, int dx, int dy) {
        const std::uint32_t nx = x + static_cast<std::uint32_t>(dx);
        const std::uint32_t ny = y + static_cast<std::uint32_t>(dy);
        return nx < width && ny < height && is_water_ground(ground(nx, ny));
    };
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const char g = ground(x, y);
            // Without beaches the drawn character decides, so a mark standing on land keeps the
            // plain tile. The letters n, s, w and e keep their own tile in either case.
            const bool shaped = rows[y][x] == kLand || (beaches && (g == kLand || g == kBeach));
            if (!shaped) continue;
            const unsigned sides = (water(x, y, 0, -1) ? 1U : 0U) | (water(x, y, 1, 0) ? 2U : 0U) |
                                   (water(x, y, 0, 1) ? 4U : 0U) | (water(x, y, -1, 0) ? 8U : 0U);
            out[x + std::size_t{y} * width] = coast_cell(sides, beaches ? kBeachCell : kLandCell);
        }
    }
    return out;
}

std::vector<std::uint32_t> TextMap::terrain_words(const std::vector<std::uint16_t>& grid) const {
    const std::size_t plane = std::size_t{width} * height;
    std::vector<std::uint32_t> words(plane, 0);
    // Eight layers of four bits fill the 32-bit word; further layers are ignored.
    const std::size_t layers = std::min<std::size_t>(grid.size() / plane, 8);
    for (std::size_t i = 0; i < plane; ++i) {
        for (std::size_t l = 0; l < layers; ++l) {
            const std::uint16_t cell = grid[l * plane + i];
            // A cell without a tile number adds nothing, whatever its set id.
            if ((cell & 0xFFU) == 0) continue;
            words[i] |= set_code(static_cast<std::uint8_t>(cell >> 8)) << (4 * l);
        }
    }
    // Bare land has tile 0 and so got no bits from layer 0 above; its bit is set here from the
    // ground instead.
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            if (ground(x, y) == kBareLand) words[x + std::size_t{y} * width] |= 8U;
    return words;
}

std::vector<std::int16_t> TextMap::walk_cells() const {
    std::vector<std::int16_t> out;
    out.reserve(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const char g = ground(x, y);
            // Reef rock counts as water when coasts are shaped, so it has to be excluded here by
            // name.
            out.push_back(is_water_ground(g) && g != kReefRock ? std::int16_t{0}
                                                               : std::int16_t{-1});
        }
    }
    return out;
}

} // namespace saltmarch::test
