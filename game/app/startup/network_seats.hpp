#pragma once
// The seats of a network game, made alike on every machine from the sides
// the host sent and the mission's start sites.

#include "formats/mission.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace saltmarch {

// A game has no more seats than this.
inline constexpr std::size_t network_seat_limit = 8;

using SeatSide = std::pair<std::uint32_t, std::uint32_t>; // nation, player

// A copy of the first descriptor of each side, in seat order; a side without
// one is left out. At most network_seat_limit copies: a host that sends more
// seats is refused by the caller's length check all the same.
std::vector<MissionDescriptor> match_start_sites(const std::vector<SeatSide>& sides,
                                                 const std::vector<MissionDescriptor>& descriptors);

// Nation 4, whose free seats are never offered to a player.
inline constexpr std::uint32_t barbarian_nation = 4;

// How many players the map seats: every seat but the free barbarian ones.
std::uint64_t seat_count(const std::vector<MissionDescriptor>& descriptors);

} // namespace saltmarch
