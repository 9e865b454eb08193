#pragma once
// Maps drawn as text, one character a cell and the top row first: the one
// legend of every test that draws its map, whether the rows become a
// mission's map grid (write_mission) or a scene's map directly (text_scene).
//
//   ~ open sea          , shallows (sea with a shoal layer)   - shore (shelf water)
//   @ sea under a whirlpool: open, but no route ends there
//   # reef rock in the sea: closed to every ship
//   . land              ^ rock (land no one walks on)
//   = beach (land a ship lands on or berths against); with coast and
//     beaches (cells()) it is shaped as land is: unless water lies on one
//     of its sides or on two that meet at a corner, it gets the plain land
//     tile, not a beach tile
//   n s w e   coast land whose water lies to its north, south, west or east
//   : land whose ground layer holds no tile (tile 0), as the economy's rules
//     read a cell of no shape; only a scene drawn in memory has it, a mission
//     refuses it (a mission's tile 0 is no ground at all)
//
// Any other character marks a cell: an object letter of a mission, or a cell
// a test looks up by name. A mark stands on the ground its map gives it.
//
// The cells are the synthetic world's tiles: a map drawn here and a mission
// of the same rows have the same map grid, terrain words and masks.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace saltmarch::test {

inline constexpr char kSea = '~';
inline constexpr char kShallows = ',';
inline constexpr char kShore = '-';
inline constexpr char kWhirl = '@';
inline constexpr char kReefRock = '#';
inline constexpr char kLand = '.';
inline constexpr char kBareLand = ':';
inline constexpr char kRock = '^';
inline constexpr char kBeach = '=';
inline constexpr char kCoastNorth = 'n';
inline constexpr char kCoastSouth = 's';
inline constexpr char kCoastWest = 'w';
inline constexpr char kCoastEast = 'e';

// The map grid's cells of the grounds (tile number | set id << 8), in the
// synthetic world's tile sets (kWorldTileSets).
inline constexpr std::uint16_t kSeaCell = 0x0001;
inline constexpr std::uint16_t kShoreCell = 0x0211;
inline constexpr std::uint16_t kLandCell = 0x0301;
inline constexpr std::uint16_t kShoalCell = 0x0401;
inline constexpr std::uint16_t kWhirlCell = 0x0501;
inline constexpr std::uint16_t kReefCell = 0x0601;
inline constexpr std::uint16_t kRockCell = 0x0B01;
// A beach tile whose landward sides are south and west (shore class 4).
inline constexpr std::uint16_t kBeachCell = 0x070C;

// Whether the character is one of the legend's grounds (not a mark).
bool is_ground(char c);
// Whether the ground is water, reef rock among it: what a coast tile faces.
bool is_water_ground(char g);

struct TextMap {
    std::vector<std::string> rows;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The ground of a mark with none in `letters`; 0 refuses such a mark.
    char marked = kSea;
    std::map<char, char> letters;

    // Throws std::invalid_argument for a map without cells, ragged rows, a
    // mark without ground or a letter whose ground is no ground.
    explicit TextMap(std::vector<std::string> lines, char marks_on = kSea,
                     std::map<char, char> grounds = {});

    // The ground of the cell (x, y), both inside the map.
    char ground(std::uint32_t x, std::uint32_t y) const;
    // The first cell marked with c in reading order; (-1, -1) when none is.
    Cell find(char c) const;

    // The map grid's layers one after the other: two, or seven where rock
    // (which lives on layer 6) lies on the map. With coast, the plain land
    // cells ('.') beside water take the land tile whose shore faces it; with
    // beaches too, every land cell beside water (marks' cells as well) takes
    // that shape from the first beach set.
    std::uint32_t layers() const;
    std::vector<std::uint16_t> cells(bool coast = false, bool beaches = false) const;
    // The terrain word of every cell of those layers, the low four bits of
    // each layer's tile set code from layer 0 up.
    std::vector<std::uint32_t> terrain_words(const std::vector<std::uint16_t>& grid) const;
    // A route field before the search: 0 on open water (any water but reef
    // rock), -1 anywhere else.
    std::vector<std::int16_t> walk_cells() const;
};

} // namespace saltmarch::test
