#pragma once
// The resource part of a map object (an amber bank, a fish zone, a leviathan
// ground). A used-up deposit that regrows waits as the object's dormant one
// and comes back with `remaining` = `refill`.

#include "game/scene/resource.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Deposit {
    Resource resource = Resource::Amber;
    std::optional<float> remaining{};
    std::uint32_t regrows = 0;
    float refill = 0.0F;

    bool operator==(const Deposit&) const = default;
};

} // namespace saltmarch
