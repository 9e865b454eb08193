#pragma once
// The human side's fog of war: what it sees now, what it has seen, and the
// edge tiles the renderer draws around both.

#include "game/scene/scene.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace saltmarch {

void update_sight(Scene& scene);
void add_sight_point(Scene& scene, std::int32_t x, std::int32_t y);
// 2 with fog off or without a human side; 0 outside the map.
std::uint8_t sight_at(const Scene& scene, std::int32_t x, std::int32_t y);
bool is_object_visible(const Scene& scene, const Object& object);
std::uint32_t ship_sight_radius(const Object& ship, const Levels& levels);

// The fog-edge tile numbers around the cells whose source byte qualifies
// (seen at all, or seen now), written over `tiles`.
void fog_edge_grid(std::span<const std::uint8_t> sight, std::uint32_t width, std::uint32_t height,
                   bool seen_now, bool skipping, std::vector<std::uint8_t>& tiles);

} // namespace saltmarch
