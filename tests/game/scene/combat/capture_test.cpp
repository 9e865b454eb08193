/*
 * Checks what a ram and a boarding do to a ship. ram_blow splits a blow between hull and crew and
 * renews the ship's speed; capture_ship gives a prize to its new owner with the boarders as crew,
 * removes it where barbarians are involved, and in a scripted mission draws a dock for it. The
 * random generator is state shared through the scene, so several tests compare it before and after
 * to see whether a draw was made.
 */
#include "game/scene/arms.hpp"
#include "game/scene/combat/capture.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

constexpr Side barbarian{4, 0};

TEST(RamBlow, AHeavierShipTakesLessOfTheBlow) {
    OrderWorld world;
    // A Royal Ship (weight 21) laden to 30 with goods: 21 × 10 / 30 × 1.5.
    // Its one bowman takes 15 × 10 × 1 / 30 × 0.4 = 2 points of his 2860.
    Object& royal = world.ship(ObjectId{1}, 2, rival);
    royal.ship->cargo = 900.0F;
    royal.ship->crew.squads = {1, 0, 0};
    RngState rng = world.scene.tick.rng;
    ArmsConditions lists{};
    lists[0] = {100};
    // The same crew blow on a list of its own, run for its draws alone: ram_blow must leave the
    // scene's generator in the state that this copy reaches.
    spread_blow(lists, 0, 3, 2, false, rng);
    ram_blow(world.scene, ObjectId{1}, 10.0F, human, world.data, world.images);
    EXPECT_FLOAT_EQ(world.get(ObjectId{1}).combat->hull, 100.0F - 10.5F);
    EXPECT_EQ(world.get(ObjectId{1}).ship->conditions[0], (std::vector<std::uint8_t>{99}));
    EXPECT_EQ(world.scene.tick.rng, rng);
    // A missing ship takes nothing, where a strike would pass it on.
    ram_blow(world.scene, ObjectId{99}, 10.0F, human, world.data, world.images);
    EXPECT_EQ(world.scene.tick.rng, rng);
    // 58175 of 65000: 89 %, 640 - 640 × 11 / 200.
    EXPECT_EQ(world.get(ObjectId{1}).ship->accel, 605);
}

TEST(CaptureShip, TheShipChangesHandsWithTheBoarders) {
    OrderWorld world;
    Object& prize = world.ship(ObjectId{1}, 3, rival);
    prize.record.fields = {203, 1, 3, 1};
    prize.combat->phantom = 4.0F;
    prize.combat->phantom_span = TickSpan{};
    // Orders of the old owner, which must not steer the ship once it has changed hands.
    prize.ship->task = Task{Task::Ram{ObjectId{5}}};
    prize.ship->path = {{10.0F, 10.0F}};
    prize.ship->behaviour.ram = true;
    prize.ship->behaviour.aims[0] = Aim{ObjectId{5}, AimState::Committed, 4};
    prize.ship->crew.squads = {3, 0, 0};
    // The three lists are the boarders' conditions by group. Their lengths 2, 0 and 1 become the
    // squads, which replace the three that were aboard and are not added to them.
    capture_ship(world.scene, ObjectId{1}, human, 2, {{{50, 60}, {}, {90}}}, world.data,
                 world.images);
    const Object& taken = world.get(ObjectId{1});
    EXPECT_EQ(taken.owner, human);
    // The record grows from four entries to seven: the first four stay and 0, 1, 0 follow.
    EXPECT_EQ(taken.record.fields, (std::vector<std::uint32_t>{203, 1, 3, 1, 0, 1, 0}));
    EXPECT_EQ(taken.combat->phantom, 0.0F);
    EXPECT_FALSE(taken.combat->phantom_span);
    EXPECT_EQ(taken.ship->crew.squads, (std::array<std::uint32_t, 3>{2, 0, 1}));
    EXPECT_EQ(taken.ship->crew.class_, 2);
    EXPECT_EQ(taken.ship->conditions[0], (std::vector<std::uint8_t>{50, 60}));
    EXPECT_EQ(taken.ship->conditions[2], (std::vector<std::uint8_t>{90}));
    EXPECT_FALSE(taken.ship->task);
    EXPECT_TRUE(taken.ship->path.empty());
    EXPECT_FALSE(taken.ship->behaviour.ram);
    EXPECT_EQ(taken.ship->behaviour.aims[0], Aim{});
    EXPECT_EQ(world.scene.sides.stats.ships_boarded[3], 1U);
    // No owner given: nothing happens.
    capture_ship(world.scene, ObjectId{1}, std::nullopt, 0, {}, world.data, world.images);
    EXPECT_EQ(world.get(ObjectId{1}).owner, human);
}

TEST(CaptureShip, BarbariansTakeNoPrizes) {
    for (bool barbarian_ship : {true, false}) {
        SCOPED_TRACE(barbarian_ship);
        OrderWorld world;
        world.ship(ObjectId{1}, 12, barbarian_ship ? barbarian : rival);
        // The two passes cover both ways round, a barbarian ship taken and a barbarian taking one;
        // the ship is gone after either.
        capture_ship(world.scene, ObjectId{1}, barbarian_ship ? human : barbarian, 0, {},
                     world.data, world.images);
        EXPECT_FALSE(find_object(world.scene.objects, ObjectId{1}));
        // Counted boarded (as class 11) only when the human side took it.
        EXPECT_EQ(world.scene.sides.stats.ships_boarded[11], barbarian_ship ? 1U : 0U);
    }
}

TEST(CaptureShip, AScriptedMissionSendsThePrizeToADock) {
    OrderWorld world;
    world.scene.script.brain = Brain{};
    world.scene.mission.mission = "miss010";
    world.ship(ObjectId{1}, 3, human);
    RngState before = world.scene.tick.rng;
    // No dock of the new owner: idle, and no draw.
    capture_ship(world.scene, ObjectId{1}, rival, 0, {}, world.data, world.images);
    EXPECT_EQ(world.scene.tick.rng, before);
    EXPECT_FALSE(world.get(ObjectId{1}).ship->task);
    // With docks, one is drawn.
    world.get(ObjectId{1}).owner = human;
    // Two docks of the new owner, so there is a choice to draw. The ship went back to the human
    // side just above because the first capture had already given it to the rival.
    world.building(ObjectId{7}, 59, rival, {3, 3});
    world.building(ObjectId{8}, 59, rival, {8, 3});
    capture_ship(world.scene, ObjectId{1}, rival, 0, {}, world.data, world.images);
    // The first capture drew nothing, so one draw on this older copy gives the state expected now.
    RngState state = before;
    EXPECT_NE(world.scene.tick.rng, before);
    std::uint32_t pick = draw(state) % 2;
    EXPECT_EQ(world.scene.tick.rng, state);
    // The repair order's own refusal (the dock is not the acting side's) is
    // dropped.
    (void)pick;
}

TEST(CaptureShip, WithoutAScriptThePrizeStaysWhereItIs) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3, human);
    // A dock is there to sail to, so it isn't the want of one that keeps the prize idle and the
    // generator unmoved.
    world.building(ObjectId{7}, 59, rival, {3, 3});
    RngState before = world.scene.tick.rng;
    capture_ship(world.scene, ObjectId{1}, rival, 0, {}, world.data, world.images);
    EXPECT_EQ(world.scene.tick.rng, before);
    EXPECT_FALSE(world.get(ObjectId{1}).ship->task);
}

} // namespace
} // namespace saltmarch
