#pragma once
// The marines aboard a ship and the healing slots that run parallel to its
// cargo list.

#include <array>
#include <cstdint>

namespace saltmarch {

struct Crew {
    // Saved under the key "class".
    std::uint8_t class_ = 0;
    // Squads aboard per marine category 0 to 2.
    std::array<std::uint32_t, 3> squads{};

    bool operator==(const Crew&) const = default;
};

// One slot per entry of the ship's `treasures`, in the same order.
struct HealSlot {
    // Progress below 1000 kept for the item.
    std::uint32_t count = 0;
    // True only for the healing item kinds (15 and 16).
    bool mends = false;

    bool operator==(const HealSlot&) const = default;
};

} // namespace saltmarch
