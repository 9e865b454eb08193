#pragma once
// The docking task of a computer flotilla sent to a dock for repair or sale.

#include "game/scene/cell_rect.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

// A ship of the docking task: waiting to be sent, sent in with its Repair or
// Sell order, or sent but its dock lost (held at x, y).
enum class DockShipState : std::uint32_t { Waiting = 0, Lost = 1, Sent = 2 };

// The order the docking task gives; Unstarted before it starts.
enum class DockMode : std::uint32_t { Unstarted = 0, Sell = 1, Dock = 2 };

// One ship of the docking task.
struct DockRec {
    ObjectId ship = no_object;
    ObjectId dock = no_object;
    std::int32_t cell = 0; // map cell index of the berth it was sent to
    std::int32_t x = 0;
    std::int32_t y = 0;
    DockShipState state{};
    bool operator==(const DockRec&) const = default;
};

struct DockBlock {
    ObjectId dock = no_object; // 0 while none is chosen
    std::int32_t berth = 0;    // map cell index in front of the dock
    std::int32_t hand = 0;     // low 32 bits of the computer's manager at the start
    CellRect area{};           // the flotilla's zone at the start
    DockMode mode{};
    std::vector<DockRec> ships;
    std::vector<ObjectId> docks; // candidate docks, no id twice
    bool operator==(const DockBlock&) const = default;
};

} // namespace saltmarch
