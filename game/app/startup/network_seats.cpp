#include "game/app/startup/network_seats.hpp"

namespace saltmarch {

std::vector<MissionDescriptor>
match_start_sites(const std::vector<SeatSide>& sides,
                  const std::vector<MissionDescriptor>& descriptors) {
    std::vector<MissionDescriptor> matched;
    for (const auto& [nation, player] : sides) {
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

} // namespace saltmarch
