#pragma once
// A sea monster that roams its area and goes for ships, and the target it is
// going for. Its ticks are its own count, one for each 0.04 s of `clock`.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/path_step.hpp"
#include "game/scene/rng.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Prey {
    // 1 found by searching, 2 the object that attacked it.
    std::uint8_t kind = 0;
    CellXY cell{};
    // The cell it attacks from.
    CellXY from{};

    bool operator==(const Prey&) const = default;
};

struct SeaMonster {
    // 0 to 4, 6, or 255 gone.
    std::uint8_t state = 0;
    std::uint32_t now = 0;
    float clock = 0.0F;
    std::uint32_t start = 0;
    std::uint32_t wait = 0;
    // `now` at the last change of frame; none before the state's first.
    std::optional<std::uint32_t> last;
    std::uint32_t delay = 0;
    std::uint32_t frame = 0;
    std::uint32_t first = 0;
    std::uint32_t loops = 0;
    std::uint32_t wanted = 0;
    bool hurried = false;
    bool must_move = false;
    // Readiness to fight, 0 to 2.
    std::uint8_t mode = 0;
    std::uint8_t heading = 0;
    // Its look, 0 to 3.
    std::uint8_t kind = 0;
    // First column, last column, first row, last row.
    CellQuad area{};
    // Half width and height of its search box.
    CellXY scan{};
    std::optional<ObjectId> attacker;
    std::optional<Prey> prey;
    RngState rng{};

    bool operator==(const SeaMonster&) const = default;
};

} // namespace saltmarch
