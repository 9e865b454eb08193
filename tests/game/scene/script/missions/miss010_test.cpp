// miss010 on a synthetic mission of its name: the set-up by difficulty with
// the random holder of the held treasure, the lightning strikes after the
// Fleece's delivery, the volcanoes once the object on (60, 4) is gone, the
// towns' refusals, the raider sent after a hero ship, and the mission won
// and lost.

#include "game/scene/purse.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/registry.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {
// Each mission's test keeps its play and its sides under the mission's name.
namespace miss010 {

// Plays the miss010 script against a scene built from synthetic text and checks what its hooks
// leave behind in objects, purses, fleets and queued casts. Each test opens its own MissionRun on
// the shared world, then either calls the script's first and turn hooks directly, with a clock it
// may set itself, or lets the run play turns until a state or an outcome is reached. The vars of
// the fleets serve as the script's memory between calls, so the tests both read them and write
// them to force a situation.
constexpr Side human{1, 0};
constexpr Side persian{3, 3};

// Built on the first call and shared by the runs of this file as a const reference, so a test
// changes its own run and not the game.
const test::SyntheticGame& world() {
    static const test::SyntheticGame game(test::miss010_text(), {}, "miss010");
    return game;
}

// Returns the first match in object order, or nullptr when there is none. The pointer leads into
// scene.objects, so it must be looked up again once objects may have been added or erased.
Object* find_ship(test::MissionRun& run, Side side, std::uint8_t ship_class) {
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == side && o.ship->kind == ship_class) return &o;
    return nullptr;
}

// Drives the first hook alone, with the clock at 0, 5, 10 and so on up to 1995, and tests done
// after each call. The clock starts again at 0 on every use. A done that is always false runs
// through all 400 passes, which is how the tests show that something does not happen.
template <typename F>
bool hook_until(test::MissionRun& run, F&& done) {
    for (std::uint32_t k = 0; k < 400; ++k) {
        run.brain().tick = 5 * k;
        miss010_script().first(run.scene);
        if (done()) return true;
    }
    return false;
}

TEST(Miss010, SetUpByDifficulty) {
    struct Row {
        std::uint32_t d;
        std::size_t amber;
        std::size_t fish;
        std::size_t held;
    };
    // The counts do not simply grow with the difficulty: the last row has no amber or fish objects
    // and one held treasure instead of two.
    for (const Row& row : {Row{0, 2, 1, 2}, Row{1, 4, 2, 2}, Row{2, 0, 0, 1}}) {
        SCOPED_TRACE(row.d);
        test::MissionRun run(world(), "miss010", row.d);
        ASSERT_EQ(run.brain().fleets.size(), 19U);
        std::size_t amber = 0;
        std::size_t fish = 0;
        for (const Object& o : run.scene.objects) {
            amber += o.kind.class_id == 400 ? 1 : 0;
            fish += o.kind.class_id == 401 ? 1 : 0;
        }
        EXPECT_EQ(amber, row.amber);
        EXPECT_EQ(fish, row.fish);
        std::size_t held = 0;
        for (const auto& [holder, treasure] : run.scene.script.held) {
            const Object* o = object_by_id(run.scene.objects, holder);
            ASSERT_NE(o, nullptr);
            if (treasure.kind == 9) {
                EXPECT_EQ(treasure.param, 6U);
                // The holder is drawn at random, so either of the two cells is right.
                EXPECT_TRUE(o->cell == (Cell{58, 29}) || o->cell == (Cell{56, 33}));
                ++held;
            }
            if (treasure.kind == 2) {
                EXPECT_EQ(o->cell, (Cell{26, 30}));
                EXPECT_EQ(treasure.amount, 2500U);
                ++held;
            }
        }
        EXPECT_EQ(held, row.held);
        const Purse purse = purse_of(run.scene, persian);
        // The 5000 is there at each difficulty and the rest is the credit: d = 1 gives 15000 amber
        // and 8500 fish.
        EXPECT_EQ(purse.amber, 5000 + 10000 * row.d);
        EXPECT_EQ(purse.fish, 500 + 8000 * row.d);
        const std::uint32_t d = row.d;
        // Only the first slot depends on the difficulty. For d = 2 it is 8 here, 6 for fleet 13
        // and 11 for fleet 17.
        EXPECT_EQ(run.fleet(4).vars, (std::array<std::uint32_t, 4>{2 * d + 4, 4500, 0, 2}));
        EXPECT_EQ(run.fleet(13).vars, (std::array<std::uint32_t, 4>{d + 4, 4500, 0, 2}));
        EXPECT_EQ(run.fleet(17).vars, (std::array<std::uint32_t, 4>{3 * d + 5, 4500, 0, 2}));
        EXPECT_EQ(run.fleet(4).ships.size(), 2U);
        EXPECT_EQ(run.fleet(8).ships.size(), 1U) << "the fortress";
        EXPECT_EQ(run.fleet(16).ships.size(), 2U);
    }
    EXPECT_EQ(mission_script("miss010"), &miss010_script());
    EXPECT_TRUE(script_faults(miss010_script()).empty());
}

TEST(Miss010, TwoLightningStrikesAfterTheFleeceAndTheVolcanoesOnce) {
    test::MissionRun run(world(), "miss010", 1);
    // The copy must be taken before the hook runs. Stepped on by two draws, it is the state the
    // hook has to leave behind.
    RngState expected = run.brain().rng;
    draw(expected);
    draw(expected);
    run.brain().tick = 5;
    miss010_script().first(run.scene);
    EXPECT_EQ(run.brain().rng, expected) << "two steps off the tick too";
    hook_until(run, [] { return false; });
    EXPECT_TRUE(run.scene.tick.queued_casts.empty()) << "no Fleece delivered";
    EXPECT_TRUE(run.scene.combat.volcanoes.empty()) << "(60, 4) still stands";
    // Kind 16 is the Fleece, the same number play puts into the held list.
    run.scene.script.delivered.push_back(16);
    // The first slot of fleet 0 counts the strikes made.
    ASSERT_TRUE(hook_until(run, [&] { return run.fleet(0).vars[0] == 2; }));
    // A reference to the live queue, which nothing in this test empties, so the later size check
    // would see a third strike.
    const auto& casts = run.scene.tick.queued_casts;
    ASSERT_EQ(casts.size(), 2U);
    EXPECT_EQ((std::pair{casts[0].x, casts[0].y}), (std::pair{58U, 5U}));
    EXPECT_EQ((std::pair{casts[1].x, casts[1].y}), (std::pair{59U, 4U}));
    hook_until(run, [] { return false; });
    EXPECT_EQ(casts.size(), 2U) << "twice only";
    // A wreck on (60, 4) lets the three volcanoes go, once.
    for (Object& o : run.scene.objects)
        if (o.cell == Cell{60, 4} && o.combat) o.combat->hull = 0.0F;
    // The second slot of fleet 0 marks the volcanoes as set off.
    ASSERT_TRUE(hook_until(run, [&] { return run.fleet(0).vars[1] == 1; }));
    EXPECT_EQ(run.scene.combat.volcanoes.size(), 3U);
    for (const auto& [id, volcano] : run.scene.combat.volcanoes)
        EXPECT_TRUE(volcano.erupting && volcano.once);
    // With the volcanoes cleared and the object gone altogether, only the mark in fleet 0 can keep
    // them from being set off again.
    run.scene.combat.volcanoes.clear();
    std::erase_if(run.scene.objects, [](const Object& o) { return o.cell == Cell{60, 4}; });
    hook_until(run, [] { return false; });
    EXPECT_TRUE(run.scene.combat.volcanoes.empty());
}

TEST(Miss010, TownsRefuseWhatTheyDoNotBuildAndRequestsDrawOnlyWhenFree) {
    test::MissionRun run(world(), "miss010", 1);
    // Class 0 at a barbarian town: given up through state 12.
    run.fleet(1).vars[2] = 1;
    // The third slot holds the town's request: 0 means free, and 1 asks for class 0.
    EXPECT_TRUE(run.until_state(1, 10, 100));
    EXPECT_TRUE(run.until_state(1, 0, 100));
    EXPECT_EQ(run.take_states(1), (std::vector<std::uint32_t>{0, 10, 12, 0}));
    // An occupied slot is kept and draws nothing.
    run.fleet(1).vars[2] = 5;
    const RngState before = run.brain().rng;
    miss010_script().turn(run.scene, 4);
    EXPECT_EQ(run.brain().rng, before);
    EXPECT_EQ(run.fleet(1).vars[2], 5U);
    // The turn before drew nothing, so the same saved state still serves for comparison once this
    // slot is freed.
    run.fleet(16).vars[2] = 0;
    miss010_script().turn(run.scene, 16);
    EXPECT_NE(run.brain().rng, before);
    EXPECT_NE(run.fleet(16).vars[2], 0U);
}

TEST(Miss010, TheRaiderGoesAfterAHeroShipOnlyWithThreeWarships) {
    test::MissionRun run(world(), "miss010", 1);
    Object* hero = find_ship(run, human, 4);
    ASSERT_NE(hero, nullptr);
    // Heroes are taken off all human ships first, so that the one set below is the only possible
    // prey.
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human) o.ship->heroes.clear();
    hero->ship->heroes = {3};
    test::move_to(*hero, {45, 5});
    miss010_script().turn(run.scene, 6);
    EXPECT_EQ(run.fleet(6).state, 0U) << "too weak: a request only";
    EXPECT_EQ(run.fleet(3).vars[2], 4U) << "a Bomber for the raider";
    for (std::int32_t x = 40; x <= 42; ++x)
        run.fleet(6).ships.push_back(run.ship_at({x, 20}));
    miss010_script().turn(run.scene, 6);
    EXPECT_EQ(run.fleet(6).state, 30U);
    // The box reaches two cells to each side of the hero ship: (45, 5) gives the corner (43, 3)
    // and a size of 5 by 5.
    EXPECT_EQ(run.fleet(6).area, (CellRect::from_size(43, 3, 5, 5)));
}

// What one playthrough leaves for comparison; two runs went the same way when their checks match
// entry by entry.
struct Played {
    std::vector<std::uint64_t> checks;
    std::optional<Outcome> outcome;
};

// Plays 400 turns from the same start, then forces the ending and lets the script find it. To win,
// the hero and the Fleece are placed in the human town on (52, 6); to lose, the Argo is erased.
Played play(bool win) {
    test::MissionRun run(world(), "miss010", 2);
    Played played;
    Object* argo = find_ship(run, human, 2);
    EXPECT_NE(argo, nullptr);
    argo->ship->argo = true;
    argo->ship->heroes = {0};
    run.turns(400);
    if (win) {
        // Looked up afresh, because the turns played since may have moved objects within the list.
        Object* ship = find_ship(run, human, 2);
        EXPECT_NE(ship, nullptr);
        ship->ship->heroes.clear();
        test::move_to(*ship, {55, 3});
        ObjectId town = no_object;
        for (const Object& o : run.scene.objects)
            if (o.owner == human && !o.ship && o.cell == Cell{52, 6}) town = o.id;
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

TEST(Miss010, TheMissionEndsTheSameWayTwice) {
    const Played won = play(true);
    const Played again = play(true);
    EXPECT_EQ(won.checks, again.checks);
    EXPECT_EQ(won.outcome, Outcome::Victory);
    EXPECT_EQ(play(false).outcome, Outcome::Defeat);
}

} // namespace miss010
} // namespace
} // namespace saltmarch
