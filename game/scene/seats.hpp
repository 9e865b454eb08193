#pragma once
// The playing seats and the side the scene acts for.

#include "formats/mission.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <vector>

namespace saltmarch {

void set_seats(Scene& scene, const std::vector<MissionDescriptor>& descriptors);
void switch_seat(Scene& scene, std::size_t seat);
void play_as_side(Scene& scene, const MissionDescriptor& descriptor);
void swap_seat_state(Scene& scene, std::size_t seat);

} // namespace saltmarch
