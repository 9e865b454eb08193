#pragma once
// What a computer player's towns can build and arm, the ships its flotillas
// still miss, the size of a raid and the enemy strength in a window.

#include "game/scene/cell_rect.hpp"
#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct Computer;
struct Scene;

// Whether the nation may have the class at all: the special classes above 7
// belong to some nations only.
bool special_class_of(std::uint32_t nation, std::uint32_t ship_class);
bool can_arm_at_town(const Scene& scene, std::uint32_t nation, std::uint32_t player, ObjectId town,
                     std::uint32_t ship_class);
// Posts a request for each wish of the flotilla's role that neither it nor
// the reserve fills and that no request already asks for.
void request_missing_ships(const Scene& scene, Computer& computer, std::size_t flotilla,
                           std::uint32_t tick);
std::uint32_t raid_size(const Scene& scene, Computer& computer, std::size_t flotilla, bool heavy);
// The threat of the others' armed objects and the monsters in the window,
// less one.
std::int32_t enemy_threat_in(const Scene& scene, std::uint32_t nation, std::uint32_t player,
                             const CellRect& rect);

} // namespace saltmarch
