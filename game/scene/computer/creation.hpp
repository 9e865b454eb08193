#pragma once
// The making of the computer players: one record for each side that no one
// plays, with its first flotillas and bases, the side's ships handed out by
// the flotillas' wishes, and its first enemy.

#include "game/scene/computer/computers.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct Object;
struct Scene;

// A computer player for the side, made from the scene as it stands; the
// scene's generator steps twice.
Computer create_computer(Scene& scene, Side side);

// Once per scene, when the computer players are on: one player for every
// side that holds a purse and is played by no one.
void start_computer_players(Scene& scene);

// The flotilla a ship of the class joins when no wish of its class is left.
std::optional<std::size_t> flotilla_for_new_ship(Computer& computer, std::uint8_t ship_class);
std::vector<std::size_t> flotillas_with_roles(const Computer& computer,
                                              std::span<const std::uint8_t> roles);

} // namespace saltmarch
