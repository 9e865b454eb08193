#pragma once
// The founding task's working state, shared by a computer player's flotilla,
// a mission script's fleet and the human player's founding command: the site
// worked on now, the sites still to come and the ships that wait.

#include "game/scene/cell_rect.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct FoundSite {
    // x, y, w, h in cells.
    CellRect area{};
    std::int32_t third = -1;
    // The class of the building to found there.
    std::uint8_t class_ = 0;

    bool operator==(const FoundSite&) const = default;
};

struct FoundBlock {
    // The current site: a copy of the first entry of `sites`, kept as it was
    // once the last one is founded.
    std::uint32_t class_ = 0;
    CellRect area{};
    std::int32_t third = -1;
    bool done = false;
    std::vector<FoundSite> sites{};
    // Each ship at most once, the one put there last at the end.
    std::vector<ObjectId> waiting{};

    bool operator==(const FoundBlock&) const = default;
};

} // namespace saltmarch
