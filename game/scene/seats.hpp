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
void switch_seat(Scene& scene, std::size_t seat);
void play_as_side(Scene& scene, const MissionDescriptor& descriptor);
void swap_seat_state(Scene& scene, std::size_t seat);
// The seat whose player an object of `owner` answers: the acting seat for
// its own side, else the first seat that plays the owner. During the ticks
// the acting seat is 0, yet a ship or building speaks to its own player. A
// side no seat plays keeps the acting seat.
std::uint64_t owner_seat(const Scene& scene, std::optional<SidePair> owner);

} // namespace saltmarch
