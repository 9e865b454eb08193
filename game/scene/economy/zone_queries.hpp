#pragma once
// What gather zones ask of the map: their deposits, where ships gather at
// them, the ports they unload at and which one a ship should sail to, how
// their ships split into gatherers and escorts, and the navy draws.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/sea_grid.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;
struct Object;
struct GatherZone;
struct Route;

struct DepositEntry {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t amount = 0;
    ObjectId id = no_object;
    bool operator==(const DepositEntry&) const = default;
};

// A deposit offered to a new zone: its id and cell.
struct DepositCandidate {
    ObjectId id = no_object;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const DepositCandidate&) const = default;
};

// Checking walks the zone's own list (dropping what is gone); otherwise the
// zone's rectangle is scanned and what it finds is added to the list.
std::vector<DepositEntry> zone_deposit_entries(Scene& scene, GatherZone& zone, bool checking);

// A port's water cell: its cell moved by its facing; none without a cell, a
// record of 11 words or a facing 0..8.
std::optional<Cell> port_water_cell(const Object& port);
// Taking part in a zone's choices: a Port of the owner whose water cell lies
// on the map.
bool port_takes_part(const Scene& scene, const Object& port, const std::optional<Side>& owner);
bool usable_port(const Scene& scene, const Object& port);
// The listed ids that are usable ports, in list order.
std::vector<ObjectId> idle_ports(const Scene& scene, std::vector<ObjectId> ids);

std::pair<std::int32_t, std::int32_t> free_water_around(const Scene& scene, std::int32_t x,
                                                        std::int32_t y,
                                                        const std::optional<Side>& owner);
std::optional<Cell> best_adjacent_water(const Scene& scene, const SeaGrid& flood, std::int32_t x,
                                        std::int32_t y);
std::vector<ObjectId> zone_ports(Scene& scene, GatherZone& zone);
std::uint32_t ships_based_at(const Scene& scene, const std::optional<Side>& owner, ObjectId port);
std::optional<ObjectId> choose_port(Scene& scene, GatherZone& zone,
                                    std::optional<std::size_t> ship);

std::uint32_t free_holds(const Object& ship);
bool is_gatherer(const Object& ship);
struct ZoneShips {
    // With their empty holds, most first.
    std::vector<std::pair<ObjectId, std::uint32_t>> gatherers;
    std::vector<ObjectId> escorts;
};
ZoneShips split_zone_ships(const Scene& scene, const GatherZone& zone);

std::size_t port_reachable_deposits(const Scene& scene, const GatherZone& zone, ObjectId port,
                                    std::vector<DepositCandidate>& candidates);
std::vector<ObjectId>
deposits_reachable_from_ports(const Scene& scene, const GatherZone& zone,
                              const std::vector<DepositCandidate>& candidates);
std::vector<ObjectId> deposits_still_at_cells(const Scene& scene,
                                              const std::vector<DepositCandidate>& candidates);

// The flood value at a cell; 0 off the grid.
std::int32_t flood_at(const Scene& scene, const SeaGrid& flood, std::int32_t x, std::int32_t y);
// The sailing wave from the ship's cell; none without a ship part.
std::shared_ptr<const SeaGrid> ship_wave(const Scene& scene, std::size_t ship);
// The walking steps from a cell over a grid, as the gathering code floods.
SeaGrid walk_flood(const Scene& scene, SeaGrid grid, Cell from);

struct ClosestCell {
    // Into the list.
    std::optional<std::size_t> index;
    // 1 the reference cell is reached strictly better, 0 not, 2 no reference
    // cell or no listed cell.
    std::uint8_t comparison = 2;
    bool operator==(const ClosestCell&) const = default;
};
// Of the listed cells but the ship's own, the one the ship reaches best by
// sailing (the first on ties, even unreached), compared with the reference
// cell (x + y × width, or −1).
ClosestCell closest_listed_cell(const Scene& scene, const std::vector<Cell>& cells,
                                std::size_t ship, std::int32_t reference);

struct RouteCell {
    std::int64_t index = -1;
    bool end = false;
    bool operator==(const RouteCell&) const = default;
};
RouteCell next_route_cell(const Route& route, std::int32_t x, std::int32_t y,
                          std::int32_t direction, std::uint32_t width);

} // namespace saltmarch
