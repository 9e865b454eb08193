#pragma once
// The treasure-hunt task of computer flotillas and mission fleets.

#include "game/scene/cell_rect.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

// A hunting ship is Unassigned until it is given a treasure; it then goes
// for one, carries one to a port, or escorts a carrier.
enum class HuntState : std::uint32_t { Unassigned = 0, Seeking = 1, Carrying = 2, Escorting = 3 };

// The whole hunt's outcome so far.
enum class HuntStatus : std::uint32_t { Hunting = 0, TakenUndelivered = 4, NoneFound = 5 };

// One hunting ship; x, y and cell are -1 where unused.
struct TreasureRec {
    ObjectId ship = no_object;
    std::int32_t x = 0;
    std::int32_t y = 0;
    ObjectId target = no_object;
    std::int32_t cell = 0;
    HuntState state{};
    std::uint32_t kind = 0;
    bool operator==(const TreasureRec&) const = default;
};

struct TreasureTarget {
    ObjectId id = no_object;
    std::uint32_t kind = 0;
    std::int32_t cell = 0;
    bool operator==(const TreasureTarget&) const = default;
};

struct TreasureBlock {
    CellRect area{};
    std::uint32_t kinds = 0; // bit k: treasure kind k is wanted
    HuntStatus status{};
    std::vector<TreasureRec> ships;
    std::vector<TreasureTarget> targets;
    // (port id, map cell index), no id twice.
    std::vector<std::pair<ObjectId, std::int32_t>> ports;
    // The mission fleet whose towns supply the ports.
    std::optional<std::uint64_t> manager;
    bool operator==(const TreasureBlock&) const = default;
};

} // namespace saltmarch
