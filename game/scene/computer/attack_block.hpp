#pragma once
// The zone-attack task of a mission fleet.

#include "game/scene/cell_rect.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>

namespace saltmarch {

struct AttackBlock {
    CellRect area{};
    ObjectId target = no_object; // 0 while it has none
    // Divided by 65536: 2 on difficulty 0 and 1 on difficulty 1, which send
    // fewer ships at a new target.
    std::uint32_t flags = 0;
    bool freed = false; // the task has released the fleet's ships
    bool operator==(const AttackBlock&) const = default;
};

} // namespace saltmarch
