// The seats a hosted game offers: the map's played sides first, then its free
// seats, never a free barbarian one.

#include "game/app/game_start.hpp"
#include "game/app/startup/network_seats.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

MissionDescriptor seat(std::uint32_t nation, std::uint32_t player, bool free) {
    MissionDescriptor d;
    d.nation = nation;
    d.player = player;
    d.state = free ? 1 : 0;
    return d;
}

TEST(NetworkSeats, PlayedSidesFirstThenFreeOnesButNeverAFreeBarbarian) {
    // Four descriptors, one a free barbarian: three players at most.
    const std::vector<MissionDescriptor> map = {seat(2, 0, true), seat(1, 0, false),
                                                seat(4, 0, true), seat(3, 0, false)};
    EXPECT_EQ(seat_count(map), 3u);
    EXPECT_EQ(pick_start_sites(map, 3),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 0}, {3, 0}, {2, 0}}));
    EXPECT_EQ(pick_start_sites(map, 2),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 0}, {3, 0}}));
    // Asked for more than there are: what there is.
    EXPECT_EQ(pick_start_sites(map, 9).size(), 3u);
    EXPECT_TRUE(pick_start_sites(map, 0).empty());
}

TEST(NetworkSeats, OnlyFreeSeats) {
    const std::vector<MissionDescriptor> map = {seat(3, 1, true), seat(4, 0, true),
                                                seat(0, 2, true)};
    EXPECT_EQ(seat_count(map), 2u);
    EXPECT_EQ(pick_start_sites(map, 2),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{3, 1}, {0, 2}}));
}

TEST(NetworkSeats, APlayedBarbarianCountsAndAMapOfOneSeatIsNoHost) {
    const std::vector<MissionDescriptor> one = {seat(4, 0, true), seat(4, 1, true),
                                                seat(1, 0, false)};
    EXPECT_EQ(seat_count(one), 1u);
    const std::vector<MissionDescriptor> played_barbarian = {seat(4, 0, false), seat(1, 0, true)};
    EXPECT_EQ(seat_count(played_barbarian), 2u);
    EXPECT_EQ(pick_start_sites(played_barbarian, 2),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{4, 0}, {1, 0}}));
}

} // namespace
} // namespace saltmarch
