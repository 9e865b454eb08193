#pragma once
// What the tick reports to whoever draws the scene. The tick keeps no
// picture: a view rebuilds its own from the map grid and these events, and
// a scene without a view runs exactly as one with a view. Live only.

#include "game/scene/combat/shot.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstddef>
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
        Shot shot;
        bool operator==(const ShotTrail&) const = default;
    };
    struct FireStarted {
        ObjectId ship = no_object;
        bool operator==(const FireStarted&) const = default;
    };
    struct SinkingStarted {
        ObjectId ship = no_object;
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
        ObjectId target = no_object;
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

// More events than a view that follows every frame ever finds waiting.
inline constexpr std::size_t view_event_limit = 4096;

// Keeps the list from growing without bound when no view takes it. Past the
// limit, the changed cells are merged into one event that names each cell
// once (a view redraws them from the map grid, so their order and their
// earlier tiles do not matter) and everything else is dropped: trails,
// shakes and marks only decorate the moment they were made. The merged
// event holds at most one entry per layer and cell of the map.
void bound_view_events(std::vector<ViewEvent>& events);

} // namespace saltmarch
