#pragma once
// A landing: the ship moves onto its landing cell, runs out a plank for its
// porters, draws it in and slides back.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Landing {
    std::uint8_t state = 0;
    bool abort = false;
    std::uint8_t dir = 0;
    std::optional<std::uint8_t> group{};
    std::uint8_t walk_dir = 0;
    // The ship follows the straight line from `from` to `to`.
    bool line = true;
    PointXY from{};
    PointXY to{};
    std::int32_t count = 0;
    std::int32_t at = 0;
    std::int32_t back = 0;
    std::uint8_t face = 0;
    std::int8_t turn = 0;
    std::int32_t furl = 0;
    std::uint32_t hull_ticks = 0;
    std::optional<std::int32_t> plank{};
    std::optional<std::int32_t> porters{};
    PointXY plank_at{};
    float clock = 0.0F;
    // The object at which the ship lands.
    std::optional<ObjectId> dock{};
    // Cargo the landing takes aboard as amber.
    std::int32_t load = 0;

    bool operator==(const Landing&) const = default;
};

} // namespace saltmarch
