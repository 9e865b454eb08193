#pragma once
// The playing seats and the side the scene acts for.

#include "formats/mission.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

void set_seats(Scene& scene, const std::vector<MissionDescriptor>& descriptors);
// This, set_seats and play_as_side first end a view of `view_seat`.
void switch_seat(Scene& scene, std::size_t seat);
// Acts for a seat as the local player's view between turns: like
// `switch_seat`, but the state every machine shares (the purse map) comes
// back exactly as it was when the view ends, so that machines whose players
// sit at different seats stay alike.
void view_seat(Scene& scene, std::size_t seat);
// Brings every seat's sight up to date, each with its own side's ships and
// research, whichever seat acts.
void update_every_sight(Scene& scene);
void play_as_side(Scene& scene, const MissionDescriptor& descriptor);
void swap_seat_state(Scene& scene, std::size_t seat);
// The seat whose player an object of `owner` answers: the acting seat for
// its own side, else the first seat that plays the owner. During the ticks
// the acting seat is 0, yet a ship or building speaks to its own player. A
// side no seat plays keeps the acting seat.
std::uint64_t owner_seat(const Scene& scene, std::optional<Side> owner);

} // namespace saltmarch
