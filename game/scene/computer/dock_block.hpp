#pragma once
// The docking task of a computer flotilla sent to a dock for repair or sale.

#include <cstdint>
#include <vector>

#include "game/scene/computer/cell_rect.hpp"
#include "game/scene/ids.hpp"

namespace saltmarch {

// One ship of the docking task. States: 0 waiting to be sent, 2 sent in with
// its Repair or Sell order, 1 sent but its dock was lost (held at x, y).
struct DockRec {
    ObjectId ship = 0;
    ObjectId dock = 0;
    std::int32_t cell = 0; // map cell index of the berth it was sent to
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t state = 0;
    bool operator==(const DockRec&) const = default;
};

struct DockBlock {
    ObjectId dock = 0;       // 0 while none is chosen
    std::int32_t berth = 0;  // map cell index in front of the dock
    std::int32_t hand = 0;   // low 32 bits of the computer's manager at the start
    CellRect area{};         // the flotilla's zone at the start
    std::uint32_t mode = 0;  // 2 for a Dock order, 1 for a Sell order
    std::vector<DockRec> ships;
    std::vector<ObjectId> docks; // candidate docks, no id twice
    bool operator==(const DockBlock&) const = default;
};

} // namespace saltmarch
