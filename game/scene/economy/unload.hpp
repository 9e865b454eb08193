#pragma once
// A side's ports: which objects serve a ship as its port, where a ship lies
// at one, the nearest one by sailing, and sending a ship there with its
// catch. Also how far from a building a ship may lie and still be beside it.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/refusal.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct RouteHazards;

struct Scene;
struct Object;

// The cell steps of a building's facing word 0 to 8 (8 is the cell itself).
inline constexpr std::array<Cell, 9> facing_steps{
    {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 0}}};

// A building that cannot serve now (asleep) counts as busy.
bool building_busy(const Object& object);
// The facing word (10) of a record long enough to hold one.
std::optional<std::uint32_t> facing_word(const Object& object);
// The building's cell moved by its facing; none without cell or facing 0..8.
std::optional<Cell> quay_cell(const Object& object);

bool serves_as_port(const std::vector<Object>& objects, std::size_t ship, std::size_t port);
std::optional<Cell> dock_water_cell(const Scene& scene, std::size_t building);
Point port_water_point(const Scene& scene, std::size_t object);
std::optional<ObjectId> nearest_own_port(const Scene& scene, std::size_t ship);

// A port as the search for a ship's nearest weighs it: a Port that is not
// busy, at its quay, or a barbarian port at its cell, on the map.
struct PortCandidate {
    ObjectId id;
    std::optional<Side> owner;
    Cell cell;
    bool barbarian = false;
};
// Every side's ports in list order, for many searches over one unchanged
// object list.
std::vector<PortCandidate> port_candidates(const Scene& scene);
// The same into `ports`, cleared first: a list kept from step to step keeps
// its storage.
void port_candidates(const Scene& scene, std::vector<PortCandidate>& ports);
std::optional<ObjectId> nearest_own_port(const Scene& scene, std::size_t ship,
                                         std::span<const PortCandidate> ports);

Refusal order_unload(Scene& scene, ObjectId ship, ObjectId port, std::uint8_t prio);
Refusal route_to_port(Scene& scene, std::size_t ship, std::size_t port, std::uint8_t prio);
// Off to the nearest own port, or no task when there is none to reach.
void head_for_port(Scene& scene, std::size_t ship, ObjectId deposit);
// The same with the ports listed over the object list as it stands, and the
// route planned over the hazards given or, when none are, over those found
// here and left in `hazards`. A caller sending several ships on while no
// whirlpool or reef comes, goes, moves or changes state passes the same
// hazards to each.
void head_for_port(Scene& scene, std::size_t ship, ObjectId deposit,
                   std::span<const PortCandidate> ports, std::optional<RouteHazards>& hazards);

struct SiteReach {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t size = 1;
    std::int32_t ring = 1;
    bool operator==(const SiteReach&) const = default;
};
SiteReach site_reach(const Scene& scene, std::size_t object);
// Whether the cell lies within the reach ring of the footprint.
bool within_reach(const SiteReach& reach, Cell cell);

} // namespace saltmarch
