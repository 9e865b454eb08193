#pragma once
// A dig bursting where a bolt lands. The lightning digs the pit (dig_cell)
// and catches the ships about to enter its square; the burst then strikes
// every object of the 3 × 3 cells around it, and the caught ships wherever
// they are, and blasts the land creatures jammed about it.

#include "game/scene/buildings.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The burst at the point for the side: the objects within a cell of its
// cell, and the `caught` ships, take the blows of a bolt (a whole hull, a
// quarter of it, a twentieth under magic protection, by what they are and
// whether their site survived the pit); gorgons and sirens in reach are
// killed; then the walkers jammed within a cell are wounded or killed by
// their own rule.
void dig_step(Scene& scene, Point point, std::optional<Side> side,
              const std::vector<ObjectId>& caught, const GameData& data, SpriteTables& sprites);

// The cell a burst judges an object by: record words 5 and 6 for buildings,
// barbarians and castles, words 4 and 5 for nests and creature spawns, the
// position for the others.
Cell burst_object_cell(const Object& o);
// Whether the building's footprint from `footprint` (2 × 2 for settlements
// and towns, else one cell) covers the cell.
bool footprint_covers(const Object& o, Cell footprint, Cell c);
bool magic_protected(const Object& o);

// Whether a cell beside the building is covered by its settlement or by
// another building of that settlement with the same owner.
bool adjacent_settlement_building(const Scene& scene, Cell cell, std::optional<Side> owner,
                                  ObjectId settlement, std::size_t own_index);

} // namespace saltmarch
