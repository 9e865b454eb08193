#pragma once
// The waypoint route that the ships of a group command travel, with each
// ship's place on it, and the events posted to the command that holds a ship.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

// One ship's place on a route.
struct Progress {
    ObjectId ship = no_object;
    // Positive goes towards later waypoints, zero or negative towards earlier
    // ones; 2 and -2 go round past the end, any other value stops there.
    std::int8_t dir = 0;
    // The waypoint the ship is heading for.
    Cell at{};

    bool operator==(const Progress&) const = default;
};

struct Route {
    // How many ships the route tracks: set to the length of `progress` when an
    // entry is appended, lowered by one when one is removed. Taken as saved.
    std::int32_t count = 0;
    std::vector<Cell> waypoints{};
    std::vector<Progress> progress{};
    // Parallel to `waypoints`: the number a waypoint got when it was added
    // (the waypoint count of that moment). A route saved without them reads
    // back with this empty or short.
    std::vector<std::uint8_t> numbers{};

    bool operator==(const Route&) const = default;
};

// An event posted to the group command that holds a ship: 300 a ship joined,
// 310 it reached its waypoint, 311 it was taken away, the others from the
// scene modules.
struct Notice {
    std::uint32_t code = 0;
    // The scene's tick counter when it was posted.
    std::uint32_t tick = 0;
    ObjectId ship = no_object;
    // The parameter, by code: for 310 the reached waypoint as a cell index
    // (x + y × map width), for 312 a deposit's class id; 0 for most.
    std::uint32_t class_ = 0;

    bool operator==(const Notice&) const = default;
};

} // namespace saltmarch
