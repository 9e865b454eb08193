#pragma once
// Fire control of an armed object: what it may shoot at on its own and the
// draws that vary its shots. Free fire is a matter of fort-type buildings
// (types 52 to 54 and 63 to 65), but every combat part carries one.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/rng.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

// Entry k of every twelve-entry array of the combat records belongs to
// weapon kind k.
inline constexpr std::size_t weapon_kind_count = 12;

inline constexpr std::uint32_t all_bits = 0xFFFFFFFFU;

// Limits of a free target choice.
struct FortMasks {
    // Owners: bit 4 × nation + player of the target owner's side.
    std::uint32_t players = all_bits;
    // Target classes: a ship sets 1 << its class; buildings and creatures
    // fixed bits 12 to 27 by type.
    std::uint32_t classes = all_bits;
    // Weapon groups that may fire freely: 1 kinds 0-2, 2 kinds 3-5, 4 kinds 6-8.
    std::uint32_t kinds = all_bits;

    bool operator==(const FortMasks&) const = default;
};

using WeaponKindU32 = std::array<std::uint32_t, weapon_kind_count>;

struct FortFire {
    bool at_will = true;
    // Ordered target per weapon kind, 0 for none.
    std::array<ObjectId, weapon_kind_count> targets{};
    bool aggressor = false;
    FortMasks masks{};
    // State of the object's own generator of fire draws.
    RngState seed{};
    // Per weapon kind a draw 0 to 65535: jitter of the reload and tie-break.
    WeaponKindU32 draws{};
    // Target last chosen at will per weapon kind, 0 for none.
    std::array<ObjectId, weapon_kind_count> picks{};
    // Where that chosen target stood when it was chosen.
    std::array<Cell, weapon_kind_count> pick_cells{};
    // Scene tick of each weapon kind's last turn to fire.
    WeaponKindU32 last{};

    bool operator==(const FortFire&) const = default;
};

// Renews the twelve draws from `seed`: draw k is the upper half of the state
// after 3 × (k + 1) steps, and `seed` keeps the state after all 36.
void renew_fire_draws(FortFire& fire);

} // namespace saltmarch
