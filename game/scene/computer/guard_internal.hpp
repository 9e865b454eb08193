#pragma once
// What the pieces of the guard-zone task share among themselves.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/guard_block.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;
struct Object;

namespace guard {

// The ship's post takes the cell; a new post is stamped now.
void set_post(GuardBlock& block, ObjectId ship, Cell cell, std::uint32_t now);
// The ship's entry of the list, if any.
GuardBlock::Post* entry_of(std::vector<GuardBlock::Post>& list, ObjectId ship);
// Replaces the ship's entry or appends it.
void put_entry(std::vector<GuardBlock::Post>& list, const GuardBlock::Post& post);
// The object when it exists and is a ship.
const Object* ship_object(const Scene& scene, ObjectId id);
Cell post_cell(const GuardBlock::Post& post);
bool near_cell(Cell a, Cell b, std::int64_t within);
// Open water at the cell, which must be on the map.
bool open_water(const Scene& scene, std::int64_t x, std::int64_t y);
// A corner of the rectangle, 0 to 3 clockwise from (x, y).
Cell corner_cell(const CellRect& rect, std::uint8_t corner);

} // namespace guard
} // namespace saltmarch
