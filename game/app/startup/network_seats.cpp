/*
 * Pairs the sides of a network game with a mission's start sites and counts the seats a map
 * offers, using nothing but the arguments.
 */
#include "game/app/startup/network_seats.hpp"

namespace saltmarch {

std::vector<MissionDescriptor>
match_start_sites(const std::vector<SeatSide>& sides,
                  const std::vector<MissionDescriptor>& descriptors) {
    std::vector<MissionDescriptor> matched;
    for (const auto& [nation, player] : sides) {
        // The limit counts matches, not sides, so a side without a descriptor uses up no place.
        if (matched.size() == network_seat_limit) break;
        for (const MissionDescriptor& descriptor : descriptors) {
            if (descriptor.nation == nation && descriptor.player == player) {
                matched.push_back(descriptor);
                break;
            }
        }
    }
    return matched;
}

namespace {

bool free_seat(const MissionDescriptor& descriptor) {
    return descriptor.state == 1;
}

} // namespace

std::uint64_t seat_count(const std::vector<MissionDescriptor>& descriptors) {
    std::uint64_t count = 0;
    // A nation 4 descriptor is left out only in state 1; in another state it still counts.
    for (const MissionDescriptor& descriptor : descriptors)
        if (!(free_seat(descriptor) && descriptor.nation == barbarian_nation)) ++count;
    return count;
}

} // namespace saltmarch
