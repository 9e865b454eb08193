#pragma once
// One shot in flight, as the scene flies it and the saved game keeps it. A
// shot loaded from a saved game starts at `from` and loads its pictures again
// from `letter`, `variant` and its heading.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Shot {
    std::uint8_t letter = 0;
    std::uint8_t variant = 0;
    Point from{};
    Point to{};
    // 0 for a lobbed shot.
    ObjectId target = no_object;
    bool strikes = false;
    float damage = 0.0F;
    float wounds = 0.0F;
    float wear = 0.0F;
    std::uint8_t item = 0;
    bool flaming = false;
    float age = 0.0F;
    float flight = 0.0F;
    float apex = 0.0F;
    std::optional<ObjectId> rope{};
    std::optional<ObjectId> shooter{};
    std::optional<Side> by{};
    bool volcanic = false;
    bool trail = true;

    bool operator==(const Shot&) const = default;
};

// Where a shot in flight is now.
Point shot_position(const Shot& shot);

} // namespace saltmarch
