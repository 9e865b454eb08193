#pragma once
// The land creatures' kinds, their private grids of half cells, the crowds
// (jams) of them on one cell, their making and the choice of where to walk.

#include "game/scene/cell_rect.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// What differs between the cyclops (500), the minotaur (501) and the amazon
// (502 and any other type).
struct WalkerKind {
    const char* prefix = "";
    std::uint32_t lair = 0;
    std::int32_t life = 0;
    bool wide = false;
    std::uint8_t weapon = 0;
    std::int32_t turn_frames = 0;
    // The walking loop's end on the first step; -1 for the frame count.
    std::int32_t first_walk_end = 0;
    // The walking loop after the first step; -1 for the frame count.
    std::int32_t walk_first = 0;
    std::int32_t walk_end = 0;
    // The frame a first step's loop ends in.
    std::int32_t walk_stop = 0;
    // The last frame of the walking start, while the position is held.
    std::int32_t start_last = 0;
    // The frame of the throwing animation at which the missile leaves.
    std::int32_t release = 0;
    // Where the missile starts, by heading, from the picture's left and top.
    std::array<Pixel, 8> throw_start{};
};

const WalkerKind& walker_kind(std::uint32_t type);

// Whether the object's footprint (2 × 2 for a settlement or town) holds the cell.
bool covers(const Object& o, std::int32_t x, std::int32_t y);

// The 13 × 13 search mask around a walker's cell: 2 the centre, 1 inside.
std::uint8_t walker_pattern(bool wide, std::int32_t row, std::int32_t column);

// Land a walker may stand on, by the cell's terrain word.
bool walkable_word(std::uint32_t word);
bool walkable_land(const Scene& scene, std::int32_t x, std::int32_t y);
// The coast shape of a cell from its ground tile: which sides are sea.
std::uint8_t shape_mask(const Scene& scene, std::int32_t x, std::int32_t y);
std::uint8_t tile_shape(std::uint32_t tile);
// The four halves of a walkable cell with that shape, upper-left,
// upper-right, lower-left, lower-right: true where blocked.
std::array<bool, 4> shape_halves(std::uint8_t mask);

// Column, row, width and height in cells of the land region holding the cell.
CellRect land_region_bounds(const Scene& scene, std::int32_t x, std::int32_t y);

// One more than the largest id among the objects and the jams.
ObjectId next_creature_id(const Scene& scene);

// The walker's grid as (origin column, origin row, width, height); zeros
// without one.
CellRect walker_area(const Walker& walker);
// The map cell of one of the walker's half cells.
Cell half_map_cell(const Walker& walker, Cell half);
// The pixel centre of one of the walker's half cells.
Pixel half_centre(const Walker& walker, Cell half);
// The half-cell value; -1 outside the grid.
std::int16_t half_value(const Walker& walker, Cell half);
// A map cell in the walker's half cells: its upper-left half.
Cell map_cell_half(const Walker& walker, Cell cell);

ObjectId jam_at(Scene& scene, std::int32_t x, std::int32_t y);
void add_jam_member(std::vector<Jam>& jams, ObjectId jam, ObjectId walker);
// Takes the walker out of the first jam with that id; a jam left empty goes.
void leave_jam(std::vector<Jam>& jams, ObjectId jam, ObjectId walker);

std::optional<std::size_t> walker_index(const Scene& scene, ObjectId id);

// Made and the new walker's index.
std::pair<bool, std::size_t> spawn_walker(Scene& scene, std::optional<ObjectId> lair,
                                          std::uint32_t type, std::int32_t x, std::int32_t y,
                                          std::optional<Cell> start, const GameData& data,
                                          SpriteTables& sprites);

void walker_walk(Scene& scene, std::size_t index, bool turn_first);
void walker_refresh_grid(Scene& scene, std::size_t index);

// ((to - from + 3) mod 8) - 3 with the modulo taken Euclidean: -3 to 4.
std::int32_t walker_turn(std::int32_t from, std::int32_t to);

} // namespace saltmarch
