#pragma once
// The temples' work on a side's Magic record: a study of the next spell of
// each temple's order, the flame brew, and which temple of a casting group is
// free to take a cast.

#include "game/scene/combat/magic.hpp"
#include "game/scene/permits.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

// Seconds a study takes, and a brew.
inline constexpr float study_seconds = 8.0F;
inline constexpr float brew_seconds = 10.0F;

// The bit of each spell (by SpellKind number) in a mission's allowance set.
inline constexpr std::array<std::uint32_t, 12> spell_allowance_bits{59, 55, 54, 57, 58, 60,
                                                                    61, 62, 63, 64, 66, 67};

// Whether the set allows the spell; a number past the table allows nothing.
bool spell_allowed(uint128 allowance, std::uint32_t spell);

// Both studies, the sea temple's first. A temple in the limed list pauses its
// study.
void study_step(Magic& magic, float dt, std::span<const ObjectId> limed, uint128 allowance);
// The flame brew; a limed brewing temple pauses it.
void brew_step(Magic& magic, float dt, std::span<const ObjectId> limed);

// The first temple of the list that is neither studying nor brewing for the
// side (its computer player's record), or, for a side without one, named by
// no entry of the brew list.
std::optional<ObjectId> free_temple(const Scene& scene, std::span<const ObjectId> temples,
                                    Side side);

// The computer player of the side, the first one that has it.
Computer* computer_of(Scene& scene, Side side);
const Computer* computer_of(const Scene& scene, Side side);

// The tick's temple work: every side's studies and brews, the brewed flames
// turned into flame time, and the effects that follow objects.
void step_spell_work(Scene& scene, float dt);

// Quick lime has worn off the building after `seconds`: the works it froze
// there take that time as theirs.
void lime_worn_off(Scene& scene, ObjectId building, float seconds);

} // namespace saltmarch
