#pragma once
// The site scoring map: every cell of the map scored for a side looking for a
// place, from what lies inside a search window: its own and other sides'
// buildings and ships, deposits reachable by water, creature lairs' roaming
// land, harpy nests, castles, sea monsters and lava. The callers sum or
// compare the scores; a profile of 35 words says how much each thing counts.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace saltmarch {

struct Scene;

// Words 0-2 own building, 3-5 other side's Settlement or Town, 6-8 other
// side's fort or any Barbarian, 9-11 other side's other building, 12-14 other
// side's ship, 15-17 amber, 18-20 fish zone, 21-23 whale zone (each base,
// radius, falloff); 24 creature lair weight; 25 and 27 harpy nest base and
// falloff (26 unread); 28-30 castle; 31-33 sea monster; 34 lava weight.
using SiteProfile = std::array<std::int32_t, 35>;

// A new settlement's site.
inline constexpr SiteProfile settlement_profile{-5,  5,   -1, -10, 10,  0, -10, 10,  0, -10, 10, 0,
                                                -5,  5,   0,  5,   5,   1, 10,  10,  1, 10,  10, 1,
                                                -30, -20, 0,  -1,  -20, 0, -1,  -20, 5, -1,  -10};
// A computer player's base.
inline constexpr SiteProfile base_profile{20,  10,  0, -20, 10,  0, -20, 10,  0, 0,  10, 0,
                                          -20, 10,  0, 0,   1,   1, 0,   1,   1, 0,  1,  1,
                                          -10, -10, 0, -1,  -10, 0, -1,  -10, 5, -1, -1};
// The target area of a computer flotilla's order.
inline constexpr SiteProfile fleet_order_profile{0,   5,   1, -10, 10,  0, -10, 10,  0, -10, 10, 0,
                                                 -5,  5,   0, 0,   0,   0, 0,   0,   0, 0,   0,  0,
                                                 -30, -20, 0, -1,  -20, 0, -1,  -20, 5, -1,  -1};

struct SiteWindow {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Asked with each window cell; a cell it answers yes for adds nothing.
using SiteExcluded = std::function<bool(std::int32_t, std::int32_t)>;

// One score per map cell, row by row. Only sources inside the window (clipped
// to the map) count, but their terms reach the whole map; harpy nests reach
// only columns greater than `column_bound`.
std::vector<std::int32_t> search_sites(const Scene& scene, std::uint8_t nation, std::uint8_t player,
                                       const SiteProfile& profile, SiteWindow window,
                                       std::int32_t column_bound, const SiteExcluded& excluded);

} // namespace saltmarch
