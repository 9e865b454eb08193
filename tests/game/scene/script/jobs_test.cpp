// A script fleet's land agenda: its clock, the asks it files, the spells on
// its ships and the dock it picks for repairs.

#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/jobs.hpp"
#include "tests/game/scene/script/brain_scene.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace saltmarch {
namespace {

// These tests drive a script fleet's land agenda directly, without running any game turns. Each
// one builds a BrainScene from a few idle steps, calls one agenda function, and reads the result
// back from the brain's lands, which are looked up by fleet number. The queue's order, the purse
// and the random state are checked along with the entries themselves. The helper below reads entry
// k as an ask; a missing entry or a job of another type throws, so a wrong queue fails the test
// instead of being misread.
const computer::Job::Ask& ask_at(const LandFleet& land, std::size_t k) {
    return std::get<computer::Job::Ask>(land.queue.at(k).job.value);
}

TEST(BrainJobs, AnAgendaIsMadeOnFirstUseWithItsClockOnTheLastTurn) {
    struct Row {
        std::uint32_t tick;
        std::uint32_t last;
    };
    // The clock starts on the last multiple of 50 strictly before the current tick. Tick 120 gives
    // 100, and so does 150, since a tick that falls on a turn counts back to the one before. Tick
    // 0 has nothing before it and stays 0.
    for (const Row row : {Row{120, 100}, Row{150, 100}, Row{30, 0}, Row{50, 0}, Row{0, 0}}) {
        SCOPED_TRACE(row.tick);
        BrainScene b({idle_step(0, 0)});
        b.brain().tick = row.tick;
        LandFleet* land = brain_fleet_jobs(b.scene, 0);
        ASSERT_NE(land, nullptr);
        EXPECT_EQ(land->last, row.last);
        // The scene has one step, so index 1 names no fleet and yields null instead of a new
        // agenda.
        EXPECT_EQ(brain_fleet_jobs(b.scene, 1), nullptr);
    }
}

TEST(BrainJobs, AnAskIsFiledOncePerStateBeforeTheFirstPlainEntry) {
    BrainScene b({idle_step(0, 0)});
    LandFleet& land = *brain_fleet_jobs(b.scene, 0);
    const auto ask = [](std::uint32_t kind) {
        computer::Job::Ask a{};
        a.ask = {kind, 1, 0, std::nullopt};
        return computer::Job{a};
    };
    // One entry of priority 1 and one of priority 0: the new ask has to land between them, behind
    // its equal and ahead of the plain one. Kinds 7 and 8 tell the two apart afterwards.
    land.queue.push_back({1, ask(7)});
    land.queue.push_back({0, ask(8)});
    EXPECT_FALSE(brain_ask_cast(b.scene, 0, 96, 0, std::nullopt));
    // The fleet's state has not changed since the first call, so the key {96, 1, 0, none} is
    // already queued and the size stays at 3, not 4.
    EXPECT_FALSE(brain_ask_cast(b.scene, 0, 96, 0, std::nullopt));
    const LandFleet& after = b.brain().lands.at(0);
    ASSERT_EQ(after.queue.size(), 3U);
    EXPECT_EQ(ask_at(after, 0).ask.kind, 7U);
    EXPECT_EQ(ask_at(after, 1).ask, (computer::AskKey{96, 1, 0, std::nullopt}));
    EXPECT_EQ(after.queue[1].prio, 1);
    EXPECT_EQ(ask_at(after, 2).ask.kind, 8U);
    EXPECT_TRUE(b.fleet().ordered);
}

TEST(BrainJobs, StepsAskForHomeAndRepair) {
    BrainScene b({idle_step(0, 0), idle_step(1, 2), idle_step(1, 3)});
    // Pair {1, 2} matches step 1 and files kind 1 with flags 16; pair {1, 3} matches step 2 and
    // files kind 96. The pairs {1, 9} and {2, 0} match no step.
    ask_for_steps(b.scene, {{1, 2}, {1, 9}}, {{1, 3}, {2, 0}});
    EXPECT_EQ(b.brain().side, std::vector<std::uint64_t>{1});
    EXPECT_EQ(ask_at(b.brain().lands.at(1), 0).ask, (computer::AskKey{1, 1, 0, std::nullopt}));
    EXPECT_EQ(ask_at(b.brain().lands.at(1), 0).flags, 16U);
    EXPECT_EQ(ask_at(b.brain().lands.at(2), 0).ask.kind, 96U);
    EXPECT_EQ(b.brain().lands.size(), 2U) << "pairs naming no step change nothing";
}

TEST(BrainJobs, ShipSpellsArePaidAndQueued) {
    struct Row {
        SpellKind spell;
        bool sunk;
        Purse paid;
        // Zero marks a row where nothing may be paid or queued.
        std::uint32_t cast_kind;
    };
    const Row rows[] = {
        {SpellKind::Flame, false, {6000, 1500}, 9},
        {SpellKind::Phantom, false, {1000, 100}, 12},
        {SpellKind::ProtectWeapons, false, {1000, 100}, 15},
        {SpellKind::ProtectMagic, false, {1000, 100}, 16},
        {SpellKind::Fireball, false, {0, 0}, 0},
        {SpellKind::Flame, true, {0, 0}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.spell));
        BrainScene b({idle_step(0, 0)});
        const ObjectId a = b.fleet_ship(0, {1, 1});
        // Id 999 names no object in the scene, so the cast has to settle on the ship that exists.
        // The sunk row leaves only such ids, and then even Flame pays nothing.
        std::vector<ObjectId> ships{a, ObjectId{999}};
        if (row.sunk) ships = {ObjectId{998}, ObjectId{999}};
        queue_ship_spells(b.scene, barbarian, true, 0, ships, row.spell, true);
        // The refused rows end at zero, so the amounts in the other rows are what the call itself
        // added to the purse.
        EXPECT_EQ(purse_of(b.scene, barbarian), row.paid);
        const auto lands = b.brain().lands;
        if (row.cast_kind == 0) {
            EXPECT_TRUE(lands.empty());
            continue;
        }
        ASSERT_EQ(lands.at(0).queue.size(), 1U);
        const auto& cast = std::get<computer::Job::Cast>(lands.at(0).queue[0].job.value);
        EXPECT_EQ(cast.ask, (CastAsk{row.cast_kind, std::nullopt, {0, 0}, std::nullopt, a, 0}));
        EXPECT_EQ(cast.tries, 10U);
        EXPECT_TRUE(cast.keep);
    }
    // The human side is paid into the scene's purse and its earnings.
    BrainScene b({idle_step(0, 0)});
    const ObjectId a = b.fleet_ship(0, {1, 1});
    queue_ship_spells(b.scene, greek, false, 0, {a}, SpellKind::Flame, true);
    EXPECT_EQ(b.scene.sides.amber, 6000U);
    EXPECT_EQ(b.scene.sides.fish, 1500U);
    EXPECT_EQ(b.scene.sides.stats.amber_earned, 6000U);
    EXPECT_TRUE(b.brain().lands.empty()) << "not queued";
}

TEST(BrainJobs, ARepairDockIsDrawnAmongThePartnersTownDocks) {
    BrainScene b({idle_step(0, 0), idle_step(0, 2)});
    const ObjectId town = b.building(50, barbarian, {4, 4}).id;
    const ObjectId dock_a = b.building(59, barbarian, {6, 4}).id;
    const ObjectId dock_b = b.building(59, barbarian, {6, 6}).id;
    // The town stands in its own list beside the docks, so the choice has to skip it: two
    // candidates remain, not three.
    b.scene.economy.towns.lists[town] = {town, dock_a, dock_b};
    for (ObjectId id : {town, dock_a, dock_b})
        b.scene.economy.towns.of[id] = town;
    b.fleet(1).ships = {town, ObjectId{999}};
    b.fleet(0).repair = RepairOrder{};
    // Matches the second number of idle_step(0, 2), which makes fleet 1 the partner.
    b.fleet(0).repair->yard = 2;
    b.brain().fleet_rng = RngState{5};
    // A second generator with the same seed predicts the choice: one draw below 2, where 0 means
    // the first dock in the list. Comparing the generators afterwards shows that exactly this one
    // draw was used.
    RngState rng{5};
    const ObjectId expected = draw_below(rng, 2) == 0 ? dock_a : dock_b;
    pick_repair_dock(b.scene, 0);
    EXPECT_EQ(b.fleet(0).repair->dock, expected);
    EXPECT_EQ(b.brain().fleet_rng, rng);
    EXPECT_EQ(b.fleet(1).ships, std::vector<ObjectId>{town}) << "the partner's list is pruned";
    // No partner step of that order: nothing is drawn.
    b.fleet(0).repair->yard = 5;
    pick_repair_dock(b.scene, 0);
    EXPECT_EQ(b.brain().fleet_rng, rng);
}

} // namespace
} // namespace saltmarch
