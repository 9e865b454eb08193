#pragma once
// What the tick reports to whoever draws the scene. The tick keeps no
// picture: a view rebuilds its own from the map grid and these events, and
// a scene without a view runs exactly as one with a view. Live only.

#include "game/scene/combat/shot.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <variant>
#include <vector>

namespace saltmarch {

// One change that digging made to the map grid: the new pair of that layer's
// cell.
struct DugCell {
    std::uint32_t layer = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint8_t tile = 0;
    std::uint8_t set = 0;
    bool operator==(const DugCell&) const = default;
};

struct ViewEvent {
    // Map cells whose tiles changed (pits dug, ground burnt); all inside the
    // map.
    struct CellsChanged {
        std::vector<DugCell> cells;
        bool operator==(const CellsChanged&) const = default;
    };
    // A shot in flight at a step of the shot clock, as it was then: a trail
    // leaves a puff of smoke behind it.
    struct ShotTrail {
        SavedShot shot;
        bool operator==(const ShotTrail&) const = default;
    };
    struct FireStarted {
        ObjectId ship = 0;
        bool operator==(const FireStarted&) const = default;
    };
    struct SinkingStarted {
        ObjectId ship = 0;
        bool operator==(const SinkingStarted&) const = default;
    };
    // A bolt of the storm struck: the screen shakes.
    struct ScreenShake {
        bool operator==(const ScreenShake&) const = default;
    };
    // A group's fleet attack was given a target with the queue key: the
    // group's player sees it marked at once, plans shown or not.
    struct TargetQueued {
        std::vector<ObjectId> ships;
        ObjectId target = 0;
        bool operator==(const TargetQueued&) const = default;
    };
    // A waypoint a group's player sees at once (a shift move's or a zone
    // waypoint's; a patrol's points show only with the plans).
    struct WaypointShown {
        std::vector<ObjectId> ships;
        Cell cell{};
        bool operator==(const WaypointShown&) const = default;
    };
    std::variant<CellsChanged, ShotTrail, FireStarted, SinkingStarted, ScreenShake, TargetQueued,
                 WaypointShown>
        value;
    bool operator==(const ViewEvent&) const = default;
};

} // namespace saltmarch
