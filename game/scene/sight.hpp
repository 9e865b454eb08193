#pragma once
// The human side's fog of war: what it sees now and what it has seen.

#include "game/scene/scene.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace saltmarch {

void update_sight(Scene& scene);
void add_sight_point(Scene& scene, std::int32_t x, std::int32_t y);
// Sight points run out together: the sight is refreshed once when any went.
void step_sight_points(Scene& scene, float dt);
// 2 with fog off or without a human side; 0 outside the map.
std::uint8_t sight_at(const Scene& scene, std::int32_t x, std::int32_t y);
bool is_object_visible(const Scene& scene, const Object& object);
std::uint32_t ship_sight_radius(const Object& ship, const Levels& levels);

} // namespace saltmarch
