// miss002 on a synthetic mission of its name: the Persian home's first ask,
// the north-western war fleet with too few ships, hero 5's response, and the
// mission won and lost.

#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/story.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

// A small sea map is played as miss002 from set-up to victory or defeat, with the fleets pushed
// through their states by hand. The play sets up the Argo and the north-western fleet, lets hero 5
// join, ages both attacks until they time out, and then waits for the outcome. That order matters,
// because ageing acts on whatever state a fleet is in at the time. Each play builds its own
// MissionRun from the shared game, so runs can be compared with one another.
constexpr Side human{1, 0};

// 45 × 45 cells of sea: the barbarian camp C and its ships B, the Persian
// home P with two Persian ships Q near (34, 19), hero 5's house H, the human
// town T at (0, 2) and its Royal Ship R.
test::MissionText miss002_text() {
    // Rows come first: map[3][33] is cell (33, 3). The land calls take the column range and then
    // the row range, and come before the letters so that they do not overwrite them.
    std::vector<std::string> map(45, std::string(45, '~'));
    test::land(map, 32, 36, 1, 3);
    test::land(map, 33, 37, 28, 31);
    test::land(map, 0, 2, 1, 4);
    test::land(map, 10, 11, 40, 41);
    map[3][33] = 'C';
    map[5][30] = 'B';
    map[5][31] = 'B';
    map[29][34] = 'P';
    map[19][33] = 'Q';
    map[20][34] = 'Q';
    map[40][10] = 'H';
    map[2][0] = 'T';
    map[6][4] = 'R';
    return {.map = map,
            .things = {{'B', test::ship(5, {4, 0})},
                       {'C', test::building(64, {4, 0})},
                       {'P', test::building(51, {3, 3})},
                       {'Q', test::ship(2, {3, 3})},
                       {'H', test::thing(73, {{22, 5}}, 25)},
                       {'T', test::building(51, {1, 0})},
                       {'R', test::ship(2, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 3}, 5000, 500)}};
}

// What a play hands back: the check value of each turn, and the states that fleets 8, 5 and 4 went
// through.
struct Played {
    std::vector<std::uint64_t> checks;
    std::vector<std::uint32_t> home;
    std::vector<std::uint32_t> north_west;
    std::vector<std::uint32_t> waters;
    std::optional<Outcome> outcome;
};

// Returns the first human ship without looking at its argo flag, which play sets on the result;
// this works because the map gives the human just one ship. The pointer leads into scene.objects,
// so play looks the ship up again after running turns.
Object* argo(test::MissionRun& run) {
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human) return &o;
    return nullptr;
}

Played play(const test::SyntheticGame& game, bool win) {
    test::MissionRun run(game, "miss002", 1);
    Played played;
    // The Royal Ship is the Argo, with hero 0 aboard.
    Object* ship = argo(run);
    EXPECT_NE(ship, nullptr);
    ship->ship->argo = true;
    ship->ship->heroes = {0};
    EXPECT_EQ(run.fleet(5).vars[1], 2U);
    // Ships are found by the cell they stand on, so this has to happen before any turn can move
    // them.
    run.fleet(5).ships = {run.ship_at({33, 19}), run.ship_at({34, 20})};
    EXPECT_TRUE(run.until_state(5, 6, 100)) << "two ships are too few";
    EXPECT_TRUE(run.until_state(5, 0, 1000)) << "at (34, 19) it starts over";
    // Taken from his house aboard the Argo.
    hero_joins(run.scene, human, true, 5);
    argo(run)->ship->heroes = {0, 5};
    // No turn runs after hero_joins, so the call itself must have put both fleets into state 70.
    EXPECT_EQ(run.fleet(4).state, 70U);
    EXPECT_EQ(run.fleet(5).state, 70U);
    // The first call brings the brain's clock to at least 7500, shifting the other fleets' clocks
    // along with it. From tick 1200, for example, it adds 6300. The second call then only needs to
    // set back fleet 5's own start.
    run.age(4, 7500);
    run.age(5, 7500);
    EXPECT_TRUE(run.until_state(4, 0, 100)) << "the attack on the Persian waters times out";
    EXPECT_TRUE(run.until_state(5, 0, 100)) << "the attack on the north-west times out";
    EXPECT_EQ(run.fleet(8).state, 0U) << "the home's job of kind 240 is not done";
    EXPECT_FALSE(run.fleet(8).build);
    // Taken before the wait for the outcome, so the lists of fleets 4 and 5 still end with their
    // return to 0.
    played.home = run.take_states(8);
    played.north_west = run.take_states(5);
    played.waters = run.take_states(4);
    // A win needs no further change: the heroes are aboard and the town stands. Removing the Argo
    // breaks the goal of keeping it, which is on this mission's defeat list.
    if (!win)
        std::erase_if(run.scene.objects, [](const Object& o) { return o.ship && o.ship->argo; });
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss002, TheHeroesResponseAndTheMissionsEnd) {
    test::SyntheticGame game(miss002_text(), {}, "miss002");
    const Played won = play(game, true);
    const Played again = play(game, true);
    EXPECT_EQ(won.checks, again.checks) << "the same run twice";
    EXPECT_EQ(won.outcome, Outcome::Victory);
    EXPECT_EQ(won.home, std::vector<std::uint32_t>{0});
    // Both fleets go round their first states until the hero's response;
    // after their attacks they start over.
    const auto starts = [](const std::vector<std::uint32_t>& states,
                           const std::vector<std::uint32_t>& wanted) {
        // The size test has to come first, since this form of std::equal does not check where the
        // second range ends.
        return states.size() >= wanted.size() &&
               std::equal(wanted.begin(), wanted.end(), states.begin());
    };
    // Compares backwards from the last state, so {70, 0} is matched as 0 and then 70.
    const auto ends = [](const std::vector<std::uint32_t>& states,
                         const std::vector<std::uint32_t>& wanted) {
        return states.size() >= wanted.size() &&
               std::equal(wanted.rbegin(), wanted.rend(), states.rbegin());
    };
    EXPECT_TRUE(starts(won.north_west, {0, 5, 6, 0})) << ::testing::PrintToString(won.north_west);
    EXPECT_TRUE(ends(won.north_west, {70, 0})) << ::testing::PrintToString(won.north_west);
    EXPECT_TRUE(starts(won.waters, {0, 5})) << ::testing::PrintToString(won.waters);
    EXPECT_TRUE(ends(won.waters, {70, 0})) << ::testing::PrintToString(won.waters);
    const Played lost = play(game, false);
    EXPECT_EQ(lost.outcome, Outcome::Defeat);
}

TEST(Miss002, SetUpAndRegistration) {
    test::SyntheticGame game(miss002_text(), {}, "miss002");
    test::MissionRun run(game, "miss002", 1);
    std::size_t amber = 0;
    std::size_t fish = 0;
    for (const Object& o : run.scene.objects) {
        // The map text places nothing of class 400 or 401, so these counts come from building the
        // scene.
        amber += o.kind.class_id == 400 ? 1 : 0;
        fish += o.kind.class_id == 401 ? 1 : 0;
    }
    EXPECT_EQ(amber, 3U);
    EXPECT_EQ(fish, 1U);
    EXPECT_EQ(run.brain().fleets.size(), 10U);
    EXPECT_EQ(run.fleet(1).ships,
              (std::vector<ObjectId>{run.ship_at({30, 5}), run.ship_at({31, 5})}));
    EXPECT_EQ(run.fleet(8).ships.size(), 1U) << "the Persian home";
    // Compares addresses: the registry must return the very same script object, not an equal copy.
    EXPECT_EQ(mission_script("miss002"), &miss002_script());
}

} // namespace
} // namespace saltmarch
