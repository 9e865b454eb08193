// miss009 on a synthetic mission of its name: the set-up by difficulty, the
// first hook's clock, the rousing lightning, the temple strikes and the
// volcanoes while the castle stands, its fall sending the Persian patrols
// together, the guard watch, and the mission won and lost.

#include "game/scene/purse.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/yards.hpp"
#include "game/scene/script/registry.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace saltmarch {
namespace {
// Each mission's test keeps its play and its sides under the mission's name.
namespace miss009 {

constexpr Side human{1, 0};
constexpr Side persian{3, 2};

// Built on the first call and shared by the tests below. It is const, and each test makes its own
// MissionRun from it, so what one test does to its scene does not reach the next.
const test::SyntheticGame& world() {
    static const test::SyntheticGame game(test::miss009_text(), {}, "miss009");
    return game;
}

// Gives the first match in object order, or null. The pointer goes into scene.objects, so it must
// be looked up again after anything that may add or remove objects, as play does after its turns.
Object* find_ship(test::MissionRun& run, Side side, std::uint8_t ship_class) {
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == side && o.ship->kind == ship_class) return &o;
    return nullptr;
}

Object* castle(test::MissionRun& run) {
    for (Object& o : run.scene.objects)
        if (std::holds_alternative<ObjectKind::Castle>(o.kind.value)) return &o;
    return nullptr;
}

// The first hook at brain steps until `done` holds, at most 400 steps.
template <typename F>
bool hook_until(test::MissionRun& run, F&& done) {
    for (std::uint32_t k = 0; k < 400; ++k) {
        // The ticks run 0, 5, 10 up to 1995, and each call starts again from 0. Only the hook
        // runs, not whole turns, so the scene's ships stay where the test put them and queued
        // casts pile up until the test clears them.
        run.brain().tick = 5 * k;
        miss009_script().first(run.scene);
        if (done()) return true;
    }
    return false;
}

std::size_t erupting(const test::MissionRun& run) {
    std::size_t n = 0;
    // A volcano counts only when it is erupting and also marked once.
    for (const auto& [id, volcano] : run.scene.combat.volcanoes)
        n += volcano.erupting && volcano.once ? 1 : 0;
    return n;
}

TEST(Miss009, SetUpByDifficulty) {
    struct Row {
        std::uint32_t d;
        std::size_t amber;
        std::size_t fish;
        std::uint32_t amber_credit;
        std::uint32_t fish_credit;
        bool record_509;
    };
    // The object counts do not rise with the difficulty (amber 2, 4, 0), so they are spelled out.
    // The credits come on top of a base of 5000 amber and 500 fish: on difficulty 1 the purse must
    // hold 13000 and 6500.
    for (const Row& row : {Row{0, 2, 1, 0, 0, false}, Row{1, 4, 2, 8000, 6000, false},
                           Row{2, 0, 0, 15000, 10000, true}}) {
        SCOPED_TRACE(row.d);
        test::MissionRun run(world(), "miss009", row.d);
        // Fatal, because the checks below index fleets up to 13.
        ASSERT_EQ(run.brain().fleets.size(), 15U);
        std::size_t amber = 0;
        std::size_t fish = 0;
        std::size_t records = 0;
        for (const Object& o : run.scene.objects) {
            amber += o.kind.class_id == 400 ? 1 : 0;
            fish += o.kind.class_id == 401 ? 1 : 0;
            records += o.kind.class_id == 509 ? 1 : 0;
        }
        EXPECT_EQ(amber, row.amber);
        EXPECT_EQ(fish, row.fish);
        EXPECT_EQ(records > 0, row.record_509);
        const Purse purse = purse_of(run.scene, persian);
        EXPECT_EQ(purse.amber, 5000 + row.amber_credit);
        EXPECT_EQ(purse.fish, 500 + row.fish_credit);
        EXPECT_EQ(run.fleet(4).vars, (std::array<std::uint32_t, 4>{row.d + 3, 4500, 0, 2}));
        EXPECT_EQ(run.fleet(11).vars[0], row.d + 3);
        EXPECT_EQ(run.fleet(4).ships.size(), 2U) << "the western war fleet's ships";
        EXPECT_EQ(run.fleet(11).ships.size(), 2U) << "the Persian patrol's";
        EXPECT_EQ(run.fleet(13).ships.size(), 1U) << "the idle guard's";
        ASSERT_NE(castle(run), nullptr);
    }
    EXPECT_EQ(mission_script("miss009"), &miss009_script());
    EXPECT_TRUE(script_faults(miss009_script()).empty());
}

TEST(Miss009, TheFirstHookStepsTheGeneratorTwiceEvenOffItsTick) {
    test::MissionRun run(world(), "miss009", 1);
    // A copy of the generator, drawn ahead by hand. Comparing the whole state afterwards pins the
    // number of draws at two, which matters because later draws from the same generator depend on
    // it.
    RngState expected = run.brain().rng;
    draw(expected);
    draw(expected);
    run.brain().tick = 5;
    miss009_script().first(run.scene);
    EXPECT_EQ(run.brain().rng, expected);
    EXPECT_TRUE(run.scene.tick.queued_casts.empty());
}

TEST(Miss009, TheBarbariansAreRousedOnce) {
    // Difficulty 0 has no temple strikes, so the queue can be checked for the rousing lightning
    // alone.
    test::MissionRun run(world(), "miss009", 0);
    Object* scout = find_ship(run, human, 4);
    ASSERT_NE(scout, nullptr);
    test::move_to(*scout, {5, 11});
    ASSERT_TRUE(hook_until(run, [&] { return run.fleet(0).vars[0] == 1; }));
    ASSERT_EQ(run.scene.tick.queued_casts.size(), 1U);
    // Copied, not referenced, since the queue is cleared further down.
    const QueuedCast cast = run.scene.tick.queued_casts[0];
    EXPECT_TRUE((cast.x == 12 || cast.x == 10) && cast.y == 9);
    EXPECT_EQ(cast.spell, 6U);
    EXPECT_FALSE(cast.target);
    run.scene.tick.queued_casts.clear();
    // The condition never holds, so this plays all 400 steps and the result is ignored. The scout
    // has not moved, so a second rousing would show up in the emptied queue.
    hook_until(run, [] { return false; });
    EXPECT_TRUE(run.scene.tick.queued_casts.empty()) << "once; no temple strikes on Easy";
}

TEST(Miss009, TemplesAndVolcanoesOnlyWhileTheCastleStands) {
    test::MissionRun run(world(), "miss009", 1);
    // A human ship where two volcano rows meet sets off both rows.
    Object* scout = find_ship(run, human, 4);
    ASSERT_NE(scout, nullptr);
    test::move_to(*scout, {18, 14});
    ASSERT_TRUE(hook_until(run, [&] { return !run.scene.combat.volcanoes.empty(); }));
    EXPECT_EQ(erupting(run), 5U) << "(16, 7), (21, 8), (18, 14), (22, 16), (27, 13)";
    // A reference to the live queue. Only its last entry is checked, so casts queued earlier do
    // not matter.
    const auto& casts = run.scene.tick.queued_casts;
    ASSERT_FALSE(casts.empty()) << "the temple at (20, 2) is struck";
    EXPECT_EQ((std::pair{casts.back().x, casts.back().y}), (std::pair{20U, 2U}));
    // The castle falls: the patrol takes fleet 11's ships and strikes once.
    Object* keep = castle(run);
    ASSERT_NE(keep, nullptr);
    ASSERT_TRUE(keep->combat);
    // The castle stays in the scene with its hull at zero, so the script has to tell its fall from
    // the hull and not from a missing object.
    keep->combat->hull = 0.0F;
    // Taken before the hook, which empties fleet 11 into fleet 12.
    const std::size_t patrol_ships = run.fleet(11).ships.size();
    miss009_script().turn(run.scene, 12);
    EXPECT_EQ(run.fleet(12).vars[0], 1U);
    EXPECT_EQ(run.fleet(12).state, 40U);
    EXPECT_EQ(run.fleet(12).ships.size(), patrol_ships);
    EXPECT_TRUE(run.fleet(11).ships.empty());
    // State 40 is wiped by hand so that a second strike would be visible; vars[0] stays at 1.
    set_brain_fleet_state(run.scene, 12, 0);
    miss009_script().turn(run.scene, 12);
    EXPECT_EQ(run.fleet(12).state, 0U) << "once";
    // Both are emptied while the scout still stands on the cell that set them off before, so
    // anything found after the 400 steps would be new.
    run.scene.tick.queued_casts.clear();
    run.scene.combat.volcanoes.clear();
    hook_until(run, [] { return false; });
    EXPECT_TRUE(run.scene.tick.queued_casts.empty());
    EXPECT_TRUE(run.scene.combat.volcanoes.empty());
}

TEST(Miss009, RequestsDrawOnlyForAFreeSlotAndTheStrikeNeedsItsExactStrength) {
    test::MissionRun run(world(), "miss009", 1);
    // Fleet 4 files its request in fleet 1's slot, vars[2]. A filled slot must leave both the slot
    // and the generator untouched.
    run.fleet(1).vars[2] = 3;
    RngState before = run.brain().rng;
    miss009_script().turn(run.scene, 4);
    EXPECT_EQ(run.brain().rng, before) << "fleet 1's slot is taken";
    EXPECT_EQ(run.fleet(1).vars[2], 3U);
    run.fleet(1).vars[2] = 0;
    miss009_script().turn(run.scene, 4);
    EXPECT_NE(run.brain().rng, before);
    EXPECT_TRUE(std::set<std::uint32_t>({7, 3, 4}).contains(run.fleet(1).vars[2]));
    // Fleet 9 on Normal asks for a Merchant.
    miss009_script().turn(run.scene, 9);
    EXPECT_EQ(run.fleet(9).vars[2], 2U);
    // Fleet 5 strikes only at d + 4 warships exactly, and once.
    std::vector<ObjectId> spares;
    // Six ships, x from 50 to 55 inclusive. On difficulty 1 the strength needed is 1 + 4 = 5, so
    // this is one too many and the pop_back below makes it exact.
    for (std::int32_t x = 50; x <= 55; ++x)
        spares.push_back(run.ship_at({x, 25}));
    run.fleet(5).ships = spares;
    miss009_script().turn(run.scene, 5);
    EXPECT_EQ(run.fleet(5).state, 0U) << "six is above d + 4";
    run.fleet(5).ships.pop_back();
    miss009_script().turn(run.scene, 5);
    EXPECT_EQ(run.fleet(5).state, 25U);
    EXPECT_EQ(run.fleet(5).vars[0], 1U);
    // The fleet still has its five ships and is back in state 0, as before the strike. What
    // differs is vars[0], now 1.
    set_brain_fleet_state(run.scene, 5, 0);
    miss009_script().turn(run.scene, 5);
    EXPECT_EQ(run.fleet(5).state, 0U);
}

TEST(Miss009, TheGuardWatchAlternatesWhileHumanShipsStayInItsWaters) {
    test::MissionRun run(world(), "miss009", 1);
    miss009_script().turn(run.scene, 6);
    EXPECT_EQ(run.fleet(6).state, 20U) << "no human ship: back to the post";
    Object* scout = find_ship(run, human, 4);
    ASSERT_NE(scout, nullptr);
    // Inside the 10 by 10 area starting at (40, 21) that the fleet is expected to take over.
    test::move_to(*scout, {41, 22});
    miss009_script().turn(run.scene, 6);
    EXPECT_EQ(run.fleet(6).state, 10U);
    EXPECT_EQ(run.fleet(6).area, (CellRect::from_size(40, 21, 10, 10)));
    // The scout has not moved; the second call alone turns the state from 10 back to 20.
    miss009_script().turn(run.scene, 6);
    EXPECT_EQ(run.fleet(6).state, 20U);
}

struct Played {
    std::vector<std::uint64_t> checks;
    std::vector<std::uint32_t> guard;
    std::optional<Outcome> outcome;
};

Played play(bool win) {
    test::MissionRun run(world(), "miss009", 2);
    Played played;
    Object* argo = find_ship(run, human, 2);
    EXPECT_NE(argo, nullptr);
    argo->ship->argo = true;
    argo->ship->heroes = {0};
    Object* scout = find_ship(run, human, 4);
    EXPECT_NE(scout, nullptr);
    test::move_to(*scout, {44, 38});
    run.turns(400);
    // Taken before the ending is set up, so these states cover just the 400 turns with the scout
    // at (44, 38).
    played.guard = run.take_states(6);
    if (win) {
        Object* ship = find_ship(run, human, 2);
        EXPECT_NE(ship, nullptr);
        // Hero 0 is taken off the ship before being placed in the town, so he is not in two places
        // at once.
        ship->ship->heroes.clear();
        test::move_to(*ship, {65, 3});
        ObjectId town = no_object;
        for (const Object& o : run.scene.objects)
            if (o.owner == human && !o.ship && o.cell == Cell{62, 2}) town = o.id;
        EXPECT_NE(town, no_object);
        run.scene.script.site_heroes[town] = {0};
    } else {
        std::erase_if(run.scene.objects, [](const Object& o) { return o.ship && o.ship->argo; });
    }
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss009, TheMissionEndsTheSameWayTwice) {
    // Two runs with the same input must give equal checks throughout, not just the same outcome.
    const Played won = play(true);
    const Played again = play(true);
    EXPECT_EQ(won.checks, again.checks);
    EXPECT_EQ(won.outcome, Outcome::Victory);
    EXPECT_TRUE(std::find(won.guard.begin(), won.guard.end(), 10U) != won.guard.end())
        << ::testing::PrintToString(won.guard);
    EXPECT_EQ(play(false).outcome, Outcome::Defeat);
}

} // namespace miss009
} // namespace
} // namespace saltmarch
