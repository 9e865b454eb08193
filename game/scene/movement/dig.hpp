#pragma once
// Digging: a lightning bolt blasts the struck cell into open sea, removes what
// stands on it and re-tiles the coast around it. Shaped tile sets are a
// corner-based shore system: each tile's shape class says which of its four
// corners are land of its set, and after a change every neighbour gets a tile
// of the class its corners now call for, drawn at random from the set's tiles
// of that class.

#include "formats/map.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/rng.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

// ---- The shape tables ----

inline constexpr std::size_t shape_class_count = 15;
// Corner bits: 0x400 top-left, 0x800 bottom-left, 0x100 bottom-right, 0x200
// top-right. Edge bits in the low byte, two per side.
inline constexpr std::uint16_t corner_bits = 0xF00;

// By class: its mask, and what a tile of the class gives to the cell whose
// neighbour it is in each dig direction, for a tile of the shaping set and
// for a land tile of another set beside a shaping set of sea (terrain 1).
struct ShapeClass {
    std::uint16_t mask = 0;
    std::array<std::uint16_t, 8> same{};
    std::array<std::uint16_t, 8> other{};
};

// clang-format off
inline constexpr std::array<ShapeClass, shape_class_count> shape_classes{{
    {0xF00, {0x400, 0xC00, 0x800, 0x900, 0x100, 0x300, 0x200, 0x600}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {0x142, {0x400, 0x810, 0, 0, 0, 0, 0, 0x208}, {0, 0x400, 0x800, 0x900, 0x100, 0x300, 0x200, 0x400}},
    {0x209, {0, 0x420, 0x800, 0x140, 0, 0, 0, 0}, {0x400, 0x800, 0, 0x800, 0x100, 0x300, 0x200, 0x600}},
    {0x424, {0, 0, 0, 0x880, 0x100, 0x201, 0, 0}, {0x400, 0xC00, 0x800, 0x900, 0x100, 0x100, 0x200, 0x600}},
    {0x890, {0, 0, 0, 0, 0, 0x102, 0x200, 0x404}, {0x400, 0xC00, 0x800, 0x900, 0x100, 0x200, 0, 0x200}},
    {0x348, {0x400, 0xC00, 0x800, 0x140, 0, 0, 0, 0x208}, {0, 0, 0, 0x800, 0x100, 0x300, 0x200, 0x400}},
    {0x621, {0, 0x420, 0x800, 0x900, 0x100, 0x201, 0, 0}, {0x400, 0x800, 0, 0, 0, 0x100, 0x200, 0x600}},
    {0xC84, {0, 0, 0, 0x880, 0x100, 0x300, 0x200, 0x404}, {0x400, 0xC00, 0x800, 0x100, 0, 0, 0, 0x200}},
    {0x912, {0x400, 0x810, 0, 0, 0, 0x102, 0x200, 0x600}, {0, 0x400, 0x800, 0x900, 0x100, 0x200, 0, 0}},
    {0xB18, {0x400, 0xC00, 0x800, 0x140, 0, 0x102, 0x200, 0x600}, {0, 0, 0, 0x800, 0x100, 0x200, 0, 0}},
    {0x760, {0x400, 0xC00, 0x800, 0x900, 0x100, 0x201, 0, 0x208}, {0, 0, 0, 0, 0, 0x100, 0x200, 0x400}},
    {0xE81, {0, 0x420, 0x800, 0x900, 0x100, 0x300, 0x200, 0x404}, {0x400, 0x800, 0, 0, 0, 0, 0, 0x200}},
    {0xD06, {0x400, 0x810, 0, 0x880, 0x100, 0x300, 0x200, 0x600}, {0, 0x400, 0x800, 0x100, 0, 0, 0, 0}},
    {0xA99, {0, 0x420, 0x800, 0x140, 0, 0x102, 0x200, 0x404}, {0x400, 0x800, 0, 0x800, 0x100, 0x200, 0, 0x200}},
    {0x566, {0x400, 0x810, 0, 0x880, 0x100, 0x201, 0, 0x208}, {0, 0x400, 0x800, 0x100, 0, 0x100, 0x200, 0x400}},
}};
// clang-format on

// The class of a mask by its corner bits alone; none without a corner bit.
std::optional<std::uint8_t> mask_class(std::uint16_t mask);

// The shaped kinds 4 to 8 and the tile indexes each runs below.
inline constexpr std::array<std::uint8_t, 5> shaped_kinds{4, 5, 6, 7, 8};
inline constexpr std::array<std::uint8_t, 5> shaped_limits{45, 35, 31, 23, 25};

// A tile's class: kind 0 gives 0, kinds 4 to 8 their tables; none for an index
// at or past the kind's limit, tile 0 and any other kind.
std::optional<std::uint8_t> tile_class(std::int8_t kind, std::uint8_t tile);
// The tiles to choose from for a class of a shaped kind; empty for any other
// kind.
std::span<const std::uint8_t> class_tiles(std::int8_t kind, std::uint8_t shape_class);

// ---- Digging ----

// One changed cell: the new 16-bit value of a layer's cell.
struct CellChange {
    std::int32_t layer = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint16_t value = 0;
    bool operator==(const CellChange&) const = default;
};

struct BorderMask {
    Cell cell{};
    std::uint16_t mask = 0;
    bool operator==(const BorderMask&) const = default;
};

// The state of one strike: the changes made (in order), the grid changed in
// place, the tile-set library, the generator (the scene passes navy_lcg) and
// one border mask per dig direction.
struct DigContext {
    std::vector<CellChange> changes;
    CellGrid& grid;
    const std::vector<TileSet>& library;
    RngState rng{};
    std::array<BorderMask, 8> border{};
};

// What digging reads of a tile set: its id, shape kind (signed) and terrain
// value.
struct TileSetInfo {
    std::uint8_t id = 0;
    std::int8_t kind = 0;
    std::uint32_t terrain = 0;
};

enum class MapSide : std::uint8_t { Top, Left, Right, Bottom };

// None when the library has no set of that id. Bytes a short record lacks
// read as 0.
std::optional<TileSetInfo> tile_set_info(const DigContext& context, std::uint8_t id);

// Digs the cell; a failure (a missing set, a tile without a class, a kind
// that cannot be re-tiled) stops it where it is, keeping what it changed.
// A cell outside the map changes nothing.
void dig_cell(DigContext& context, std::int32_t x, std::int32_t y);

// The cell becomes plain sea on the ground layer, empty above; recorded.
void clear_cell(DigContext& context, std::int32_t layer, Cell cell);

// The corner mask a cell's neighbours give it under the shaping set.
std::optional<std::uint16_t> edge_mask(DigContext& context, std::int32_t layer, Cell cell,
                                       const TileSetInfo& shaping, bool centre_near_border);

// Re-tiles the eight neighbours of centre; false on a failure.
bool reshape_around(DigContext& context, std::int32_t layer, Cell centre,
                    const TileSetInfo& shaping);

// Notes the outer corners of the border cells beside a dug cell next to one
// side of the map; false on a failure.
bool record_border_masks(DigContext& context, Cell dug, std::int32_t layer, std::uint8_t set_id,
                         MapSide side);

} // namespace saltmarch
