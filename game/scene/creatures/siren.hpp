#pragma once
// Sirens and gorgons. Hit points count in fifteenths of a hull point.

#include "game/scene/cell_rect.hpp"
#include "game/scene/creatures/animation_clock.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/path_step.hpp"
#include "game/scene/rng.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

// A siren never goes past Dying by itself; Gone is the number a saved game
// can leave it at, the state a gorgon ends in, and counts as gone.
enum class SirenState : std::uint8_t { Waiting, Rising, Singing, SinkingBack, Dying, Gone };

enum class GorgonState : std::uint8_t { Waiting, Rising, Gazing, Settling, Dying, Gone };

struct Siren {
    RngState rng{};
    SirenState state{};
    std::int32_t hp = 0;
    // The song of frame 45 has been sung.
    bool latch = false;
    // Both corners included; saved as first column, last column, first
    // row, last row. An unset range is the one cell (0, 0).
    CellRect area = CellRect::from_corners(0, 0, 0, 0);
    LoopClock clock{};
    std::uint32_t since = 0;
    std::uint32_t rest = 0;
    bool done = false;
    bool cut = false;
    // Credited with the kill.
    std::optional<Side> killer;
    Cell cell{};
    bool picture = false;
    // The first frame of the loop.
    std::int32_t start = 0;

    bool operator==(const Siren&) const = default;
};

struct Gorgon {
    RngState rng{};
    GorgonState state{};
    std::int32_t hp = 0;
    // The gaze of frame 13 has struck.
    bool latch = false;
    // As the siren's range.
    CellRect area = CellRect::from_corners(0, 0, 0, 0);
    LoopClock clock{};
    std::uint32_t since = 0;
    std::uint32_t rest = 0;
    std::int32_t loops = 0;
    std::int32_t wanted = 0;
    bool cut = false;
    std::optional<Side> killer;
    // What struck it and what it moves toward.
    std::optional<ObjectId> target;
    Cell cell{};
    bool picture = false;
    // The state whose animation is loaded; never saved, so a loaded gorgon
    // loads its picture at its first step.
    std::optional<GorgonState> loaded_for;

    bool operator==(const Gorgon&) const = default;
};

} // namespace saltmarch
