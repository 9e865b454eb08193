#pragma once
// The resource part of a map object (an amber bank, a fish zone, a leviathan
// ground). The record belongs with the world and economy records; it lives
// here until that code lands, with the fields that code gives it.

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
