#pragma once
// A sea monster that roams its area and goes for ships, and the target it is
// going for. Its ticks are its own count, one for each 0.04 s of `clock`.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/path_step.hpp"
#include "game/scene/rng.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

// What a monster hunts: another sea monster or a ship.
enum class PreyKind : std::uint8_t { Monster = 1, Ship = 2 };

struct Prey {
    PreyKind kind{};
    Cell cell{};
    // The cell it attacks from.
    Cell from{};

    bool operator==(const Prey&) const = default;
};

// A monster Resting between actions decides what to do next: it Moves to a
// nearby cell with a splash, Rises there, Strikes and rests again, or goes
// Attacking onto its prey; Dying ends Gone, when its record is dropped.
enum class SeaMonsterState : std::uint8_t {
    Resting = 0,
    Moving = 1,
    Rising = 2,
    Striking = 3,
    Attacking = 4,
    Dying = 6,
    Gone = 255
};

// Readiness to fight: a Strong monster's strike leaves it where it is, a
// Weak one wastes away at every decision.
enum class SeaMonsterMode : std::uint8_t { Weak = 0, Normal = 1, Strong = 2 };

struct SeaMonster {
    SeaMonsterState state{};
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
    SeaMonsterMode mode{};
    std::uint8_t heading = 0;
    // Its look, 0 to 3.
    std::uint8_t kind = 0;
    // Both corners included; saved as first column, last column, first
    // row, last row. An unset range is the one cell (0, 0).
    CellRect area = CellRect::from_corners(0, 0, 0, 0);
    // Half width and height of its search box.
    Cell scan{};
    std::optional<ObjectId> attacker;
    std::optional<Prey> prey;
    RngState rng{};

    bool operator==(const SeaMonster&) const = default;
};

} // namespace saltmarch
