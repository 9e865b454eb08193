#pragma once
// Which settlement every building belongs to.

#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace saltmarch {

struct Towns {
    // Building to its Settlement or Town.
    std::map<ObjectId, ObjectId> of;
    // Buildings not yet in their settlement's member list.
    std::set<ObjectId> pending;
    // Each settlement's members in the order they joined.
    std::map<ObjectId, std::vector<ObjectId>> lists;
    // Small, Medium and Big Fortresses placed for a settlement and not yet
    // joined.
    std::map<ObjectId, std::array<std::uint32_t, 3>> going_up;

    bool operator==(const Towns&) const = default;
};

} // namespace saltmarch
