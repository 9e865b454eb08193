#pragma once
// What placing a building needs before the site rules: the arming and price
// of a new fort, and the bounds an order's cell and facing must keep.

#include "game/scene/economy/ship_offers.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct FortOffer {
    ShipOffer offer;
    // Whether the remaining stock is to be written back to `settlement`.
    bool from_settlement = false;
    ObjectId settlement = no_object;
};

// None when the fort's weapons cannot be had yet.
std::optional<FortOffer> fort_arming(const Scene& scene, bool from_settlement, ObjectId settlement,
                                     std::uint32_t fort_type);

std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>
split_arming_pairs(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& pairs);

// A PlaceBuilding from a seat or a peer names a footprint (2 × 2 for types
// 50 and 51) inside the map and, when it carries one, a facing 0 to 7.
bool placement_in_bounds(const Scene& scene, std::uint32_t type, std::int64_t cx, std::int64_t cy,
                         std::optional<std::uint32_t> facing);

} // namespace saltmarch
