#pragma once
// What a ship brings to a building: its bulk goods credited to its owner,
// its treasure items credited or handed to the fort or settlement that
// receives them.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct Scene;
struct Treasure;

void deliver_at_building(Scene& scene, std::size_t ship, ObjectId building);
void credit_cargo_delivery(Scene& scene, Side side, std::uint32_t class_id, std::uint32_t amount);
// The item has already been taken off the ship.
void deliver_to_building(Scene& scene, ObjectId store, const Treasure& item);
void deliver_to_side(Scene& scene, ObjectId fort, const Treasure& item);

} // namespace saltmarch
