#pragma once
// What a ship is worth when sold or sunk, the weighted choice of the next
// arms item to mend, and whether an object is free for new work.

#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace saltmarch {

struct ShipWorth {
    std::uint64_t amber = 0;
    std::uint64_t fish = 0;
    bool operator==(const ShipWorth&) const = default;
};

ShipWorth ship_value(const std::vector<Object>& objects, std::size_t index);

// What the mending of one ship may choose from, per arms kind.
struct MendChoice {
    std::array<std::uint32_t, 9> limit{};
    std::array<std::vector<std::uint32_t>, 9> values{};
    std::array<std::uint8_t, 9> group_level{};
    std::uint32_t flag = 0;
    std::uint32_t mode = 0;
    std::array<std::uint32_t, 3> percentages{};
    std::size_t ship = 0;
};

bool pick_mend_slot(const MendChoice& choice, Scene& scene, std::array<std::uint32_t, 9>& taken,
                    std::uint32_t first, std::uint32_t end);
bool mend_due(const Scene& scene, std::size_t index);
bool object_idle(const Scene& scene, ObjectId id);
bool settlement_object_idle(const Scene& scene, ObjectId settlement, ObjectId id);

} // namespace saltmarch
