#pragma once
// One hit waiting to be applied to a walking land creature.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <optional>
#include <variant>

namespace saltmarch {

namespace struck_variants {

// `points` of life, fifteen to a hull point; `by` decides whether a kill
// counts for the human player's side.
struct Blow {
    std::int32_t points = 0;
    std::optional<Side> by;
    bool operator==(const Blow&) const = default;
};

struct Death {
    bool operator==(const Death&) const = default;
};

} // namespace struck_variants

struct Struck {
    using Blow = struck_variants::Blow;
    using Death = struck_variants::Death;

    std::variant<Blow, Death> value;
    bool operator==(const Struck&) const = default;
};

} // namespace saltmarch
