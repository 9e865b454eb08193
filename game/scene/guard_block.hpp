#pragma once
// The guarding task's working state, shared by a computer player's flotilla
// and the human player's guard-zone command: the zone it guards, how, the
// posts and patrol points of its ships and the ships sent against targets.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// How a block guards. The human guard-zone order sets HumanZone, the
// flotilla orders Flotilla; only a saved block carries Patrolling, which
// also walks the patrol; any other number guards without a review.
enum class GuardMode : std::uint16_t { Patrolling = 1, HumanZone = 2, Flotilla = 3 };

struct GuardBlock {
    // A guarding or patrolling ship with its cell.
    struct Post {
        ObjectId ship = no_object;
        std::int32_t x = 0;
        std::int32_t y = 0;
        // When the post was set.
        std::uint32_t tick = 0;

        bool operator==(const Post&) const = default;
    };
    // A ship sent against a target.
    struct Engaged {
        ObjectId ship = no_object;
        // 0 once the guarding step dropped the target.
        ObjectId target = no_object;
        // The cell kept for the ship: its post or where it stood when sent,
        // later its formation cell.
        std::int32_t x = 0;
        std::int32_t y = 0;

        bool operator==(const Engaged&) const = default;
    };

    // The tick the task was last started.
    std::uint32_t made = 0;
    // The guarded zone in cells: x, y, w, h.
    CellRect rect{};
    // When present, a zone cell is a spot only where its entry is not -1.
    std::optional<std::vector<std::int16_t>> mask{};
    std::uint32_t flags = 0;
    GuardMode mode{};
    // The corner of `rect` the patrol heads for, 0 to 3 from (x, y) round;
    // a saved value above 3 is kept until the next advance wraps it.
    std::uint8_t corner = 0;
    bool pull_back = false;
    // The tick a ship was last sent against a target.
    std::uint32_t engaged_at = 0;
    // The zone a Flotilla block forms up over; [0,0,0,0] for the human.
    CellRect rect2{};
    std::optional<std::vector<Cell>> spots{};
    std::optional<std::vector<Post>> posts{};
    std::optional<std::vector<Engaged>> engaged{};
    std::optional<std::vector<Post>> patrol{};

    bool operator==(const GuardBlock&) const = default;
};

} // namespace saltmarch
