#pragma once
// The land creatures (cyclops, minotaurs, amazons), the crowds of them on one
// cell and the lairs they come from. Half-cells are 32 pixels, counted from
// the top-left corner of a walker's area.

#include "game/scene/cell_rect.hpp"
#include "game/scene/creatures/animation_clock.hpp"
#include "game/scene/creatures/struck.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/path_step.hpp"
#include "game/scene/rng.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace saltmarch {

// The `lair` of a walker that belongs to none.
inline constexpr ObjectId no_lair = ObjectId{0xFFFFFFFFU};

// Hurt returns to the state kept in `back`; Dying ends with `gone`; Turning
// ends Idle, facing `turn_to`.
enum class WalkerState : std::uint8_t {
    Appearing = 0,
    Idle = 1,
    Walking = 2,
    Attacking = 3,
    Hurt = 4,
    Dying = 5,
    Turning = 6
};

// A state's number picks its picture set and its frame pause.
constexpr std::uint8_t walker_state_number(WalkerState state) {
    return static_cast<std::uint8_t>(state);
}

struct Walker {
    ObjectId id = no_object;
    ObjectId lair = no_object;
    // Column, row, width and height of the walking area in cells; none for
    // an area at (0, 0) without size.
    std::optional<CellRect> grid;
    // The area at half-cell resolution, row by row: -1 closed, 0 free.
    std::vector<std::int16_t> halves;
    WalkerState state{};
    // The state to return to when the hurt animation ends.
    WalkerState back{};
    Cell half{};
    std::uint8_t heading = 0;
    std::uint8_t turn_to = 0;
    RngState rng{};
    AnimationClock clock{};
    Pixel pos{};
    Pixel from{};
    Pixel to{};
    std::vector<PathStep> path;
    // The next step of `path`.
    std::uint64_t step = 0;
    bool moving = false;
    bool blocked = false;
    bool target = false;
    bool crowded = false;
    bool pursue = false;
    Cell pursue_to{};
    Cell dest{};
    std::uint32_t wake = 0;
    std::uint32_t scan = 0;
    std::uint32_t sound_at = 0;
    ObjectId jam = no_object;
    std::int32_t life = 0;
    std::int32_t pct = 0;
    bool hit = false;
    // Oldest first.
    std::vector<Struck> queue;
    Cell target_cell{};
    std::uint32_t prio = 0;
    ObjectId target_id = no_object;
    bool throwing = false;
    std::uint32_t throw_at = 0;
    bool thrown = false;
    // Dead and its dying animation over.
    bool gone = false;

    bool operator==(const Walker&) const = default;
};

struct Jam {
    // Drawn from the same range as object ids.
    ObjectId id = no_object;
    Cell cell{};
    // In the order they joined.
    std::vector<ObjectId> members;

    bool operator==(const Jam&) const = default;
};

struct Lair {
    std::vector<ObjectId> creatures;
    // Tick of the entry or of the lair's latest walker.
    std::uint32_t last = 0;

    bool operator==(const Lair&) const = default;
};

using Lairs = std::map<ObjectId, Lair>;

// One missile a walker let go this tick, handed to the shot code later in
// the same tick; never saved.
struct WalkerThrow {
    bool aimed = false;
    Pixel aim{};
    ObjectId target = no_object;
    ObjectId walker = no_object;
    // The walker's strength in percent.
    std::int32_t strength = 0;
    Pixel start{};
    bool hit = false;
    std::uint8_t weapon = 0;

    bool operator==(const WalkerThrow&) const = default;
};

} // namespace saltmarch
