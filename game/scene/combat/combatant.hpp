#pragma once
// The combat part of a map object: hull, arms and their reloads, the timed
// effects laid on it, its healing and its fire control. It is live state and
// the saved form at once.

#include "game/scene/combat/fort_fire.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/numeric.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Combatant {
    float hull = 0.0F;
    float max_hull = 0.0F;
    // Weapon kind of each unit of the arms (0 to 11).
    std::vector<std::uint8_t> weapons{};
    float reload = 0.0F;
    // Time left per shooting arm: the entries of `weapons`, then one per
    // marine squad of a ship.
    std::vector<float> reloads{};
    float burning = 0.0F;
    float wounds = 0.0F;
    float stone = 0.0F;
    std::uint32_t stone_since = 0;
    // Ticks the object stays stone; 0 means not stone.
    std::uint32_t stone_len = 0;
    // The spell and effect floats are above 0 while the effect lasts; their
    // spans say when it ends.
    float phantom = 0.0F;
    float lime = 0.0F;
    float lime_total = 0.0F;
    float protect_weapons = 0.0F;
    float protect_magic = 0.0F;
    std::optional<TickSpan> phantom_span{};
    std::optional<TickSpan> weapon_span{};
    std::optional<TickSpan> magic_span{};
    std::optional<TickSpan> lime_span{};
    // Condition in percent of each entry of `weapons`.
    std::vector<std::uint8_t> conditions{};
    // Healing earned and not yet applied; each whole 1000 heals one step.
    float healing = 0.0F;
    FortFire fire{};

    bool operator==(const Combatant&) const = default;
};

// The span an effect gets when it lasts without one (a saved game may carry
// the float alone): from `now`, for the effect's seconds as whole ticks.
inline TickSpan effect_span(float seconds, std::uint32_t now) {
    return {now, ticks_of_seconds(seconds)};
}

} // namespace saltmarch
