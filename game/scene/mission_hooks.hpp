#pragma once
// The calls the mechanics make up into the deciders when something happens
// that the mission's script, its story or the computer players answer: a
// hero joins, a story item changes hands, a ship is struck, captured, handed
// over or launched. The deciders fill one table per mission; the scene holds
// the table of its mission, chosen again whenever a scene is built from a
// mission (a saved game is restored onto a scene built from its mission), so
// it is never saved. Every call is made at once, in the mechanics' own order.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Scene;

// What a story switch did: `mission` when the mission has the switch,
// `applied` when it was thrown.
struct SwitchResult {
    bool mission = false;
    bool applied = false;
};

// An entry left empty is a call the mission does not answer.
struct MissionHooks {
    // `taken`: a ship took the hero from a hero's house (else a loading or
    // transfer moved the hero into a holder of the taker).
    void (*hero_joined)(Scene& scene, std::optional<Side> taker, bool taken,
                        std::uint8_t hero) = nullptr;
    // `into_holder`: an unloaded item went into the holder's held items;
    // `counts` is false when a ship uses the item as a spell.
    void (*story_item_taken)(Scene& scene, std::optional<Side> taker, bool into_holder,
                             std::optional<ObjectId> holder, std::uint32_t param, std::uint8_t kind,
                             bool counts) = nullptr;
    // A building casting or receiving a story item.
    SwitchResult (*story_switch)(Scene& scene, ObjectId id, std::uint32_t kind) = nullptr;
    // A story item aboard a captured ship.
    void (*story_item_reset)(Scene& scene, std::uint8_t kind) = nullptr;
    // A ship of the target's owner was struck.
    void (*ship_struck)(Scene& scene, ObjectId target, std::optional<Side> owner) = nullptr;
    // A captured ship joins the fleet of the script step of that group and
    // order.
    void (*prize_taken)(Scene& scene, ObjectId ship, std::uint32_t group,
                        std::uint8_t order) = nullptr;
    // A ship slid off a berth and is handed to the side's campaign fleet.
    void (*ship_handed)(Scene& scene, ObjectId ship) = nullptr;
    // A ship launched from the yard goes to the script fleet that asked for
    // it, then to the computer player's flotilla that asked for it.
    void (*fleet_ship_launched)(Scene& scene, ObjectId ship, ObjectId yard,
                                std::uint8_t ship_class) = nullptr;
    void (*flotilla_ship_launched)(Scene& scene, ObjectId ship, ObjectId yard,
                                   std::uint8_t ship_class) = nullptr;
};

// The scene's table; an empty one when the scene was made without a mission.
const MissionHooks& mission_hooks(const Scene& scene);

} // namespace saltmarch
