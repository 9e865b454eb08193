#pragma once
// The great sea creature of a whale-zone object, by that object's id.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/path_step.hpp"
#include "game/scene/rng.hpp"

#include <array>
#include <cstdint>
#include <map>

namespace saltmarch {

// A leviathan waits below, surfaces, dives, lies under water and comes up
// again in its cell; once killed it waits, then moves to another cell of its
// zone, until it has come back as often as it may and is Gone for good.
enum class LeviathanState : std::uint8_t {
    WaitingBelow = 0,
    Surface = 1,
    Diving = 2,
    Under = 3,
    ComingUp = 4,
    WaitingToMove = 5,
    Moving = 6,
    Gone = 255
};

struct Leviathan {
    LeviathanState state{};
    std::int32_t life = 0;
    std::int32_t max_life = 0;
    std::int32_t refill_life = 0;
    // Times it has come back, and may.
    std::int32_t shown = 0;
    std::int32_t shows = 0;
    // Shortens the wait before it comes back by 3000 ticks a unit.
    std::int32_t f40 = 0;
    Cell cell{};
    bool in_slot = false;
    // Both corners included; saved as first column, last column, first
    // row, last row. An unset range is the one cell (0, 0).
    CellRect bounds = CellRect::from_corners(0, 0, 0, 0);
    // Pull toward each cell of the 5 x 5 square around it, (dy+2)*5+(dx+2).
    std::array<std::uint32_t, 25> weights{};
    std::uint8_t heading = 0;
    std::uint32_t since = 0;
    std::uint32_t wait = 0;
    bool picture = false;
    std::uint32_t last = 0;
    std::uint32_t delay = 0;
    std::int32_t frame = 0;
    std::int32_t first = 0;
    std::int32_t end = 0;
    bool forward = false;
    std::int32_t drawn = 0;
    std::int32_t loops = 0;
    std::int32_t wanted = 0;
    bool comes_up = false;
    bool hurried = false;
    RngState lcg{};
    // Never saved: the pictures of `loaded_state` are on the object, so a
    // loaded leviathan puts its pictures up again at its next step.
    bool loaded = false;
    LeviathanState loaded_state{};

    bool operator==(const Leviathan&) const = default;
};

using Leviathans = std::map<ObjectId, Leviathan>;

} // namespace saltmarch
