#pragma once
// The treasure-hunt task of computer flotillas and mission fleets.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/scene/computer/cell_rect.hpp"
#include "game/scene/ids.hpp"

namespace saltmarch {

// One hunting ship. States: 1 going for a treasure, 2 carrying one to a
// port, 3 escorting a ship in state 2; x, y and cell are -1 where unused.
struct TreasureRec {
    ObjectId ship = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    ObjectId target = 0;
    std::int32_t cell = 0;
    std::uint32_t state = 0;
    std::uint32_t kind = 0;
    bool operator==(const TreasureRec&) const = default;
};

struct TreasureTarget {
    ObjectId id = 0;
    std::uint32_t kind = 0;
    std::int32_t cell = 0;
    bool operator==(const TreasureTarget&) const = default;
};

struct TreasureBlock {
    CellRect area{};
    std::uint32_t kinds = 0;  // bit k: treasure kind k is wanted
    std::uint32_t status = 0; // 0 hunting, 4 taken without delivery, 5 none found
    std::vector<TreasureRec> ships;
    std::vector<TreasureTarget> targets;
    // (port id, map cell index), no id twice.
    std::vector<std::pair<ObjectId, std::int32_t>> ports;
    // The mission fleet whose towns supply the ports.
    std::optional<std::uint64_t> manager;
    bool operator==(const TreasureBlock&) const = default;
};

} // namespace saltmarch
