#pragma once
// The target filter a group command hands its ships with the
// BehaviourCommand order: which sides' objects (bit 4 × nation + player),
// which classes, and a third mask.

#include <cstdint>

namespace saltmarch {

struct TargetFilter {
    std::uint32_t players = 0;
    std::uint32_t classes = 0;
    std::uint32_t third = 0;

    bool operator==(const TargetFilter&) const = default;
};

} // namespace saltmarch
