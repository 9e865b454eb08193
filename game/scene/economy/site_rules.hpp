#pragma once
// Where a building may stand: on land, near or on the shore as its kind
// wants, on a cell no other map object holds; and which way a moorage faces.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <string>

namespace saltmarch {

struct Scene;

// The facing of an accepted site, or the refusal shown to the player.
using SiteVerdict = std::expected<std::uint32_t, std::string>;

struct OccupiedCells {
    std::set<Cell> objects;
    std::set<Cell> lava;
};
OccupiedCells occupied_site_cells(const Scene& scene);

// Water sides of a layer-0 tile as bits 1 north, 2 east, 4 south, 8 west.
std::uint8_t water_sides(std::uint32_t tile);
// The directions a coast tile may not be left towards, bit k direction k.
std::uint8_t passage_byte(std::uint32_t tile);
// The layer-0 tile index of a cell of the terrain map; none outside it.
std::optional<std::uint32_t> ground_tile(const Scene& scene, std::int32_t x, std::int32_t y);
bool open_water(const Scene& scene, std::int32_t x, std::int32_t y);
bool shore_cell(const Scene& scene, std::int32_t x, std::int32_t y);
// An overlay of tile set 26 or 48 on layer 5, 6 or 7.
bool blocking_overlay(const Scene& scene, std::int32_t x, std::int32_t y);

SiteVerdict site_on_land(const Scene& scene, std::int32_t x, std::int32_t y, bool count_buildings);
SiteVerdict site_rules(const Scene& scene, std::uint32_t kind, std::int32_t x, std::int32_t y,
                       bool count_buildings);
SiteVerdict check_found_site(const Scene& scene, ObjectId founder, std::uint32_t kind,
                             std::int32_t x, std::int32_t y);

} // namespace saltmarch
