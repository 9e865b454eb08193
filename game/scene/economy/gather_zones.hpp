#pragma once
// Gather zones: the orders that make them, the making and renewing of a
// zone with its first jobs, and the zone's step.

#include "game/scene/cell_rect.hpp"
#include "game/scene/economy/gather_zone.hpp"
#include "game/scene/economy/zone_queries.hpp"
#include "game/scene/refusal.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;

// Left cell, top cell, width, height.

// The human side or the side of one of the scene's seats.
bool seated_side(const Scene& scene, const std::optional<Side>& side);

Refusal order_gather_zone(Scene& scene, const std::vector<ObjectId>& ships, Point a, Point b,
                          Resource resource);
Refusal order_gather_at(Scene& scene, const std::vector<ObjectId>& ships, ObjectId deposit,
                        std::uint8_t keys);
Refusal order_zone_waypoint(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                            std::int32_t y);
Refusal make_gather_zone(Scene& scene, const std::vector<ObjectId>& ships, const CellRect& rect,
                         Resource resource, std::uint32_t flags, std::uint8_t keys);
void new_gather_zone(Scene& scene, const ZoneGroup& group, const std::vector<ObjectId>& ships,
                     const CellRect& rect, Resource resource, std::uint32_t flags, bool first_only,
                     std::vector<ObjectId> ports, const std::vector<DepositCandidate>& candidates,
                     bool skip_assignment);

void gather_zone_step(Scene& scene, std::size_t zone);
// (500, 0) working, (501, 1) no gatherer, (501, 10) dry, (501, 11) no port.
std::optional<std::pair<std::uint32_t, std::uint32_t>> gather_zone_status(Scene& scene,
                                                                          const ZoneGroup& group);
// Ends the group's gather zone: the first one's marks are taken down, then
// every record of exactly that group is removed.
void end_gather_zone_of(Scene& scene, const ZoneGroup& group);
void queue_move_to_cell(Scene& scene, ObjectId ship, std::int32_t x, std::int32_t y);

} // namespace saltmarch
