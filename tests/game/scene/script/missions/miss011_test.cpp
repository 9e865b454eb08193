// miss011 on a synthetic mission of its name: the set-up by difficulty and
// the recorded Persian side, the spell caster's casts (at most d + 1, none
// without a side), the strike fleet released once the settlement on
// (54, 11) is gone, and the mission won and lost.

#include "game/scene/purse.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/runner.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {
// Each mission's test keeps its play and its sides under the mission's name.
namespace miss011 {

// Checks the miss011 script from its set-up to both endings, mostly by calling a single hook and
// reading the fleets' vars and states afterwards. Fleet 11 records the Persian side, which the
// caster, fleet 18, needs before it casts. The second slot of fleet 0 holds the strike fleet,
// fleet 16, back until the last hook finds the settlement gone. Whole games are played only at the
// end, to compare two runs and reach each outcome.
constexpr Side human{1, 0};
constexpr Side persian{3, 2};

const test::SyntheticGame& world() {
    static const test::SyntheticGame game(test::miss011_text(), {}, "miss011");
    return game;
}

TEST(Miss011, SetUpByDifficulty) {
    for (std::uint32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        test::MissionRun run(world(), "miss011", d);
        ASSERT_EQ(run.brain().fleets.size(), 19U);
        std::size_t amber = 0;
        std::size_t fish = 0;
        for (const Object& o : run.scene.objects) {
            amber += o.kind.class_id == 400 ? 1 : 0;
            fish += o.kind.class_id == 401 ? 1 : 0;
        }
        EXPECT_EQ(amber, 3U);
        EXPECT_EQ(fish, 1U);
        const Purse purse = purse_of(run.scene, persian);
        // Indexed by difficulty and added to a fixed base: d = 1 gives 5000 + 17000 = 22000 amber
        // and 500 + 10000 = 10500 fish.
        constexpr std::array<std::uint32_t, 3> amber_credit{12000, 17000, 25000};
        constexpr std::array<std::uint32_t, 3> fish_credit{8000, 10000, 15000};
        EXPECT_EQ(purse.amber, 5000 + amber_credit[d]);
        EXPECT_EQ(purse.fish, 500 + fish_credit[d]);
        EXPECT_EQ(run.fleet(11).vars[0], 3U);
        // Storing the player plus one leaves 0 free to mean that no side is recorded, which the
        // caster's test relies on.
        EXPECT_EQ(run.fleet(11).vars[1], 3U) << "player 2, plus one";
        for (std::size_t k : {0, 4, 11})
            EXPECT_EQ(run.fleet(k).vars[3], 0xFFFFFFFFU);
        EXPECT_EQ(run.fleet(0).vars[1], 1U);
        EXPECT_EQ(run.fleet(16).vars[0], 5U);
        EXPECT_EQ(run.fleet(16).vars[3], 2U);
        EXPECT_EQ(run.fleet(0).ships.size(), 1U) << "the settlement on (54, 11)";
        EXPECT_EQ(run.fleet(3).ships.size(), 2U);
        EXPECT_EQ(run.fleet(7).ships.size(), 1U);
    }
    EXPECT_EQ(mission_script("miss011"), &miss011_script());
    EXPECT_TRUE(script_faults(miss011_script()).empty());
}

// The caster's turns alone, the brain's clock moved on by whole turns.
std::vector<QueuedCast> caster_casts(test::MissionRun& run, std::vector<std::uint32_t>& states) {
    std::vector<QueuedCast> casts;
    // Only fleet 18 acts here, so the casts gathered are its own.
    for (std::uint32_t k = 0; k < 600; ++k) {
        run.brain().tick = 40 + 50 * k;
        miss011_script().turn(run.scene, 18);
        // A state is noted only when it differs from the last one, so the list counts visits to a
        // state and not the turns spent in it.
        if (states.empty() || states.back() != run.fleet(18).state)
            states.push_back(run.fleet(18).state);
        casts.insert(casts.end(), run.scene.tick.queued_casts.begin(),
                     run.scene.tick.queued_casts.end());
        // Emptied after each turn, or the next pass would copy the same casts again.
        run.scene.tick.queued_casts.clear();
    }
    return casts;
}

TEST(Miss011, TheCasterStrikesTheTownNearTheTempleAtMostDPlusOneTimes) {
    for (std::uint32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        test::MissionRun run(world(), "miss011", d);
        std::vector<std::uint32_t> states;
        const auto casts = caster_casts(run, states);
        // The limit follows the difficulty: one cast at d = 0, three at d = 2, though 600 turns
        // are given.
        ASSERT_EQ(casts.size(), d + 1);
        for (const QueuedCast& cast : casts) {
            EXPECT_EQ((std::pair{cast.x, cast.y}), (std::pair{40U, 8U}));
            EXPECT_EQ(cast.spell, 6U) << "Lightning at a town";
            EXPECT_EQ(cast.target, queued_caster_key(persian));
        }
        EXPECT_EQ(run.fleet(18).vars[1], d + 1);
        EXPECT_EQ(run.fleet(18).state, 15U) << "stays once its casts are made";
    }
    // Without a recorded side it keeps cycling and casts nothing.
    test::MissionRun run(world(), "miss011", 2);
    // Wipes the recorded player, which set-up had left at 3.
    run.fleet(11).vars[1] = 0;
    std::vector<std::uint32_t> states;
    EXPECT_TRUE(caster_casts(run, states).empty());
    EXPECT_EQ(run.fleet(18).vars[1], 0U);
    // Two separate entries into state 15 show that the caster left it and came back, rather than
    // waiting there.
    EXPECT_GE(std::count(states.begin(), states.end(), 15U), 2);
}

TEST(Miss011, TheStrikeFleetIsReleasedWhenTheSettlementFalls) {
    test::MissionRun run(world(), "miss011", 1);
    run.turns(40);
    miss011_script().last(run.scene);
    EXPECT_EQ(run.fleet(0).vars[1], 1U) << "the settlement stands";
    // Takes away whatever stands on the cell, which is what the last hook reacts to.
    std::erase_if(run.scene.objects, [](const Object& o) { return o.cell == Cell{54, 11}; });
    // A state other than 0 is set first, so that the release shows: the fleet drops to 0 and 5 is
    // kept as its previous state.
    set_brain_fleet_state(run.scene, 16, 5);
    miss011_script().last(run.scene);
    EXPECT_EQ(run.fleet(0).vars[1], 0U);
    EXPECT_EQ(run.fleet(16).state, 0U);
    EXPECT_EQ(run.fleet(16).previous, 5U);
    // Its muster leads on to the human towns.
    set_brain_fleet_state(run.scene, 16, 25);
    // Either state counts as having moved on. The first 100 is the limit given to until_state, the
    // second is a state number.
    EXPECT_TRUE(run.until_state(16, 85, 100) || run.fleet(16).state == 100U)
        << ::testing::PrintToString(run.take_states(16));
}

// The run's checks in order and its outcome, kept after the run itself is gone.
struct Played {
    std::vector<std::uint64_t> checks;
    std::optional<Outcome> outcome;
};

// Plays 400 turns at difficulty 2 before forcing an end. Winning needs the hero and the Fleece in
// the human town on (2, 1); losing needs only the Argo gone.
Played play(bool win) {
    test::MissionRun run(world(), "miss011", 2);
    Played played;
    // The loop does not stop at a match, so the last human ship in object order becomes the Argo.
    Object* argo = nullptr;
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human) argo = &o;
    EXPECT_NE(argo, nullptr);
    argo->ship->argo = true;
    argo->ship->heroes = {0};
    run.turns(400);
    if (win) {
        // The Argo is found by its flag here, since the earlier pointer may no longer hold after
        // the turns played.
        for (Object& o : run.scene.objects)
            if (o.ship && o.ship->argo) o.ship->heroes.clear();
        ObjectId town = no_object;
        for (const Object& o : run.scene.objects)
            if (o.owner == human && !o.ship && o.cell == Cell{2, 1}) town = o.id;
        EXPECT_NE(town, no_object);
        run.scene.script.site_heroes[town] = {0};
        run.scene.script.held.push_back({town, {16, 0, 0}});
    } else {
        std::erase_if(run.scene.objects, [](const Object& o) { return o.ship && o.ship->argo; });
    }
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss011, TheMissionEndsTheSameWayTwice) {
    const Played won = play(true);
    const Played again = play(true);
    EXPECT_EQ(won.checks, again.checks);
    EXPECT_EQ(won.outcome, Outcome::Victory);
    EXPECT_EQ(play(false).outcome, Outcome::Defeat);
}

} // namespace miss011
} // namespace
} // namespace saltmarch
