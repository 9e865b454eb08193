// miss002 on a synthetic mission of its name: the Persian home's first ask,
// the north-western war fleet with too few ships, hero 5's response, and the
// mission won and lost.

#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/story.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {
// Each mission's test keeps its play and its sides under the mission's name.
namespace miss002 {

constexpr Side human{1, 0};

// What one play leaves behind for comparison: home, north_west and waters hold the states that
// fleets 8, 5 and 4 went through, and checks lets two plays be compared step by step.
struct Played {
    std::vector<std::uint64_t> checks;
    std::vector<std::uint32_t> home;
    std::vector<std::uint32_t> north_west;
    std::vector<std::uint32_t> waters;
    std::optional<Outcome> outcome;
};

// Picks the first human ship in object order, whatever its argo flag says, because play sets that
// flag itself. The pointer leads into scene.objects, so it must be fetched again after turns that
// may add or erase objects.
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
    // The losing branch finds the ship to erase by this flag.
    ship->ship->argo = true;
    ship->ship->heroes = {0};
    EXPECT_EQ(run.fleet(5).vars[1], 2U);
    run.fleet(5).ships = {run.ship_at({33, 19}), run.ship_at({34, 20})};
    EXPECT_TRUE(run.until_state(5, 6, 100)) << "two ships are too few";
    EXPECT_TRUE(run.until_state(5, 0, 1000)) << "at (34, 19) it starts over";
    // Taken from his house aboard the Argo.
    hero_joins(run.scene, human, true, 5);
    // The ship is looked up anew after the turns played above. The assignment replaces the whole
    // hero list, so hero 0 has to be named again beside hero 5.
    argo(run)->ship->heroes = {0, 5};
    // No turn has been played since hero_joins, so both fleets must have been switched to state 70
    // within that call.
    EXPECT_EQ(run.fleet(4).state, 70U);
    EXPECT_EQ(run.fleet(5).state, 70U);
    // Both fleets are aged before the first wait, because the turns played for fleet 4 also run
    // fleet 5.
    run.age(4, 7500);
    run.age(5, 7500);
    EXPECT_TRUE(run.until_state(4, 0, 100)) << "the attack on the Persian waters times out";
    EXPECT_TRUE(run.until_state(5, 0, 100)) << "the attack on the north-west times out";
    EXPECT_EQ(run.fleet(8).state, 0U) << "the home's job of kind 240 is not done";
    EXPECT_FALSE(run.fleet(8).build);
    // The states are taken before the play goes on to its end, so that the lists can still be
    // checked for closing with 70, 0.
    played.home = run.take_states(8);
    played.north_west = run.take_states(5);
    played.waters = run.take_states(4);
    // Winning needs no further change to the scene; losing takes the Argo away.
    if (!win)
        std::erase_if(run.scene.objects, [](const Object& o) { return o.ship && o.ship->argo; });
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss002, TheHeroesResponseAndTheMissionsEnd) {
    test::SyntheticGame game(test::miss002_text(), {}, "miss002");
    const Played won = play(game, true);
    const Played again = play(game, true);
    EXPECT_EQ(won.checks, again.checks) << "the same run twice";
    EXPECT_EQ(won.outcome, Outcome::Victory);
    EXPECT_EQ(won.home, std::vector<std::uint32_t>{0});
    // Both fleets go round their first states until the hero's response;
    // after their attacks they start over.
    const auto starts = [](const std::vector<std::uint32_t>& states,
                           const std::vector<std::uint32_t>& wanted) {
        // The size test comes first because std::equal would otherwise read past the end of a
        // shorter list.
        return states.size() >= wanted.size() &&
               std::equal(wanted.begin(), wanted.end(), states.begin());
    };
    const auto ends = [](const std::vector<std::uint32_t>& states,
                         const std::vector<std::uint32_t>& wanted) {
        // Compares backwards from the last state: for {70, 0} the last entry must be 0 and the one
        // before it 70, whatever came earlier.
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
    test::SyntheticGame game(test::miss002_text(), {}, "miss002");
    test::MissionRun run(game, "miss002", 1);
    std::size_t amber = 0;
    std::size_t fish = 0;
    for (const Object& o : run.scene.objects) {
        amber += o.kind.class_id == 400 ? 1 : 0;
        fish += o.kind.class_id == 401 ? 1 : 0;
    }
    EXPECT_EQ(amber, 3U);
    EXPECT_EQ(fish, 1U);
    EXPECT_EQ(run.brain().fleets.size(), 10U);
    // The vectors are compared in order, so the ship at (30, 5) must come first.
    EXPECT_EQ(run.fleet(1).ships,
              (std::vector<ObjectId>{run.ship_at({30, 5}), run.ship_at({31, 5})}));
    EXPECT_EQ(run.fleet(8).ships.size(), 1U) << "the Persian home";
    // Compares addresses: the registry must hand out the very object that miss002_script returns.
    EXPECT_EQ(mission_script("miss002"), &miss002_script());
}

} // namespace miss002
} // namespace
} // namespace saltmarch
