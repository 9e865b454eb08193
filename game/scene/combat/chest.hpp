#pragma once
// A chest floating on the sea, left by a sunken ship.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/rng.hpp"

#include <cstdint>
#include <map>

namespace saltmarch {

// A chest is Unstarted until it is put on the sea; Sunk ones are taken away.
enum class ChestState : std::uint8_t {
    Unstarted = 0,
    Rising = 1,
    Afloat = 2,
    Sinking = 3,
    Sunk = 4
};

struct Chest {
    Cell cell{};
    std::uint32_t value = 0;
    // Its look, 0 to 2.
    std::uint32_t kind = 0;
    RngState rng{};
    ChestState state{};
    std::int32_t frame = 0;
    std::int32_t drawn = 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::uint32_t passes = 0;
    std::uint32_t target = 0;
    bool hurried = false;
    // Tick of the last frame step.
    std::uint32_t stepped = 0;

    bool operator==(const Chest&) const = default;
};

using Chests = std::map<ObjectId, Chest>;

} // namespace saltmarch
