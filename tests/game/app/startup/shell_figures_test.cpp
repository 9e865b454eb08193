// The outcome screen's figures, the seats of a network game and the help
// panel's objective lines.

#include "game/app/startup/network_seats.hpp"
#include "game/app/startup/objective_lines.hpp"
#include "game/app/startup/score_summary.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace saltmarch {
namespace {

TEST(ScoreSummary, Figures) {
    Stats stats;
    ScoreFigures zero{};
    // The second argument lands unchanged in slot 9; with empty statistics every other figure is
    // zero.
    zero[9] = 500;
    EXPECT_EQ(score_summary(stats, 500, 0), zero);

    stats.earlier = 1200;
    EXPECT_EQ(score_summary(stats, 0, 0)[11], 1200u);
    // The last figure adds the third argument to the earlier total: 1200 + 34 = 1234.
    EXPECT_EQ(score_summary(stats, 0, 34)[11], 1234u);

    // Twelve entries of 4,000,000,000 add up to 48,000,000,000, which no 32-bit sum could hold.
    // The array figures are totals over all entries, as the ten single monsters show.
    stats.ships_destroyed.fill(4'000'000'000u);
    stats.ships_boarded[3] = 2;
    stats.monsters_killed.fill(1);
    stats.ships_lost[11] = 5;
    stats.buildings_destroyed = 6;
    stats.lairs_destroyed = 7;
    stats.buildings_lost = 8;
    stats.fish_caught = 9;
    stats.amber_earned = 10;
    stats.treasures_found = 11;
    const ScoreFigures figures = score_summary(stats, 12, 0);
    EXPECT_EQ(figures, (ScoreFigures{48'000'000'000u, 2, 6, 10, 7, 5, 8, 9, 10, 12, 11, 1200}));

    // Adding 5 to the maximum less one would wrap round to 3; the figure stops at the maximum
    // instead.
    stats.earlier = std::numeric_limits<std::uint64_t>::max() - 1;
    EXPECT_EQ(score_summary(stats, 0, 5)[11], std::numeric_limits<std::uint64_t>::max());
}

// The amber tells apart two descriptors of the same nation and player, so a test can see which one
// was picked.
MissionDescriptor side(std::uint32_t nation, std::uint32_t player, std::uint32_t amber,
                       std::uint8_t state = 0) {
    MissionDescriptor descriptor;
    descriptor.nation = nation;
    descriptor.player = player;
    descriptor.amber = amber;
    descriptor.state = state;
    return descriptor;
}

TEST(NetworkSeats, MatchStartSites) {
    const std::vector<MissionDescriptor> descriptors = {side(1, 0, 10), side(2, 1, 20, 1),
                                                        side(1, 0, 30)};
    // Each seat takes the first descriptor with its nation and player, and seats may share one:
    // both get amber 10, never 30.
    EXPECT_EQ(match_start_sites({{1, 0}, {1, 0}}, descriptors),
              (std::vector<MissionDescriptor>{side(1, 0, 10), side(1, 0, 10)}));
    EXPECT_EQ(match_start_sites({{2, 1}}, descriptors),
              (std::vector<MissionDescriptor>{side(2, 1, 20, 1)}));
    // Seat {3, 3} matches no descriptor and is left out, so the result can be shorter than the
    // seat list and positions may shift.
    EXPECT_EQ(match_start_sites({{1, 0}, {3, 3}, {2, 1}}, descriptors),
              (std::vector<MissionDescriptor>{side(1, 0, 10), side(2, 1, 20, 1)}));
    EXPECT_TRUE(match_start_sites({}, descriptors).empty());
    // Thousands of seats of one side make no more copies than a game has seats.
    const std::vector<SeatSide> many(5000, SeatSide{1, 0});
    EXPECT_EQ(match_start_sites(many, descriptors).size(), network_seat_limit);
}

using Lines = std::vector<std::string>;
using Kills = std::array<std::uint8_t, kill_condition_count>;

// In a battle the "@-" texts give way to lines made from the kill conditions. An entry of 1 adds a
// line; the 2 in slot 3 adds none.
TEST(ObjectiveLines, BattleMissions) {
    Kills kills{};
    kills[0] = 1;
    kills[6] = 1;
    kills[3] = 2;
    EXPECT_EQ(
        objective_lines({"@Sink them.", "All of them.", "@-old one", "@-old two"}, true, kills),
        (Lines{"Sink them. All of them.", "-Kill all enemies", "-Kill all harpies"}));
    EXPECT_EQ(objective_lines({"@Text", "@-"}, true, Kills{}), (Lines{"Text"}));
    // A bare "@" still opens a line, an empty one, whereas "@-" above disappears.
    EXPECT_EQ(objective_lines({"@Text", "@"}, true, Kills{}), (Lines{"Text", ""}));
    Kills cyclops{};
    cyclops[10] = 1;
    EXPECT_EQ(objective_lines({}, true, cyclops), (Lines{"-Kill all cyclops"}));
}

// Campaign objectives begin after the blank "@   " entry; without it there are none. Kill
// conditions add nothing here, and "@-" lines are kept.
TEST(ObjectiveLines, CampaignMissions) {
    EXPECT_EQ(objective_lines({"@Briefing", "more"}, false, Kills{}), Lines{});
    EXPECT_EQ(
        objective_lines({"@Briefing", "@   ", "@Take the port", "and hold it"}, false, Kills{1}),
        (Lines{"Take the port and hold it"}));
    // The empty entry is joined like any other, with a space on each side, hence the two spaces in
    // "First  next".
    EXPECT_EQ(objective_lines({"@   ", "@First", "", "next", "@-dash"}, false, Kills{}),
              (Lines{"First  next", "-dash"}));
    EXPECT_EQ(objective_lines({"@   ", "plain first", "second"}, false, Kills{}),
              (Lines{"plain first second"}));
}

} // namespace
} // namespace saltmarch
