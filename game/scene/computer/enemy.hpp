#pragma once
// A computer player's enemy: its choice and change, the computer players it
// then spares, and the commander's duties of raids, spells and expansion.

#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct Computer;
struct Scene;

void pick_enemy_side(Scene& scene, Computer& computer);
void refresh_spared(Scene& scene, Computer& computer);
// An attack report's side weighed against the present enemy.
void weigh_enemy(Scene& scene, Computer& computer, std::uint32_t attacker_key);
void commander_duties(Scene& scene, Computer& computer, std::size_t commander, std::uint32_t tick);

} // namespace saltmarch
