#pragma once
// The founding task's state, shared by computer flotillas, mission fleets and
// the human player's founding command.

#include <cstdint>
#include <vector>

#include "game/scene/computer/cell_rect.hpp"
#include "game/scene/ids.hpp"

namespace saltmarch {

struct FoundSite {
    CellRect area{};
    std::int32_t third = -1;
    std::uint8_t building_class = 0;
    bool operator==(const FoundSite&) const = default;
};

struct FoundBlock {
    // The current site: a copy of the first entry of `sites`. The block's
    // class is wider than a site's.
    std::uint32_t building_class = 0;
    CellRect area{};
    std::int32_t third = -1;
    bool done = false; // the last site has been founded
    std::vector<FoundSite> sites;
    // Waiting ships, each at most once, the latest at the end.
    std::vector<ObjectId> waiting;
    bool operator==(const FoundBlock&) const = default;
};

} // namespace saltmarch
