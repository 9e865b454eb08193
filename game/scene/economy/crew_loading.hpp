#pragma once
// Crews, weapons and heroes waiting at a settlement or workshop taken aboard
// a ship lying beside it, or one piece fetched by sending the ship there.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/refusal.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;
struct Object;

// Places aboard for squads and weapons, and for heroes, by ship class.
std::uint32_t ship_room(std::uint8_t kind);
std::uint32_t hero_room(std::uint8_t kind);
// Squads plus weapons, the three big machines counting two.
std::uint32_t arms_load(const Object& ship);
std::uint32_t free_room(const Object& ship);

bool ship_beside(const Scene& scene, std::size_t ship, std::size_t building);
std::optional<PlannedRoute> route_beside(Scene& scene, std::size_t ship, std::size_t building);
std::vector<ObjectId> next_to_ship(const Scene& scene, std::size_t ship);

Refusal order_load_crew(Scene& scene, ObjectId ship);
Refusal order_load_item(Scene& scene, ObjectId site, ObjectId ship, std::uint8_t item);

} // namespace saltmarch
