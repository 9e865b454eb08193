#pragma once
// The spell caster of the last missions: a fleet whose state only its
// mission's turn hook moves. Every so often it looks for human objects near
// its side's Temple of War and casts at the first it finds, a few times per
// mission; the side is the one recorded in another fleet's vars[0] (nation)
// and vars[1] (player + 1, 0 for none).

#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct Scene;
enum class SpellKind : std::uint8_t;

namespace missions {

// The spell a script's request code names: 9 Flame, 12 Phantom, 15 Protect
// Weapons, 16 Protect Magic; any other code names none.
std::optional<SpellKind> script_spell(std::uint32_t code);

std::optional<Side> recorded_side(const Scene& scene, std::size_t side_fleet);

// One turn of the caster fleet: 0 starts the clock in 10, 10 waits 1500 ×
// (3, 2, 1) ticks, 15 casts (while fewer than d + 1 casts were made) and
// starts over.
void run_spell_caster(Scene& scene, std::size_t caster, std::size_t side_fleet);

// The southern Persian raider whose ships are spelled: its start draws the
// spell kind into vars[1] (9, 9, 12 or 15) and its patrol time into vars[0];
// 5. Its request casts Flame (paid), Phantom or ProtectWeapons on its ships
// through the home of the group 2 step of order 0, in the name of side
// (3, 2); any other kind casts nothing; 25.
std::uint32_t spell_raider_start(Scene& scene, std::size_t fleet);
std::uint32_t spell_raider_cast(Scene& scene, std::size_t fleet);

} // namespace missions
} // namespace saltmarch
