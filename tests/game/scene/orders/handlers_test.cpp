/*
 * Checks what single orders do to the scene by calling their handlers directly. Each case builds a
 * small world of numbered objects, sets purses, queues or loads by hand, calls a handler and reads
 * the same scene for the result. An empty refusal means the order was taken and a text means it
 * was turned down. Cases driven by a table build a new world for each row, so no row sees
 * another's changes. The last cases compare fixed tables with each other and need no world.
 */
#include "game/scene/economy/cargo_transfer.hpp"
#include "game/scene/economy/halt.hpp"
#include "game/scene/economy/order_tables.hpp"
#include "game/scene/economy/repair_orders.hpp"
#include "game/scene/economy/ship_worth.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/orders/cargo_lists.hpp"
#include "game/scene/orders/town_study.hpp"
#include "game/scene/quay.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/orders/order_scene.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

using test::text;

// With the defaults the entry stands at frame 0 of 0, which the halt pays back in full as work not
// yet begun. Passing 40 and 100 with `upgrade` set makes an upgrade that is 40 % done.
Construction going_up(ObjectId site, bool upgrade = false, std::uint32_t frame = 0,
                      std::uint32_t frames = 0) {
    Construction c{};
    c.site = site;
    c.upgrade = upgrade;
    c.frame = frame;
    c.frames = frames;
    return c;
}

Training training(ObjectId site, std::vector<std::uint8_t> queue) {
    Training t{};
    t.site = site;
    t.queue = std::move(queue);
    return t;
}

// ---- Study and learning ----

TEST(TownLearn, PaysOneThousandAmberAtATempleNearTheSite) {
    struct Row {
        std::string_view label;
        std::uint32_t amber;
        Cell temple;
        bool player;
        Refusal result;
    };
    // The site lies at {10, 10}. A temple at {15, 10} is five cells off and too far, while {14, 6}
    // is four off on both axes and still counts, so the last row is refused only for want of a
    // player. It holds the full 1000 amber and must keep it: nothing is paid before the player has
    // been found.
    const Row rows[] = {
        {"exactly enough", 1000, {10, 10}, true, std::nullopt},
        {"one short", 999, {10, 10}, true, text(texts::not_enough_amber)},
        {"five cells away", 1000, {15, 10}, true, text(texts::no_temple)},
        {"no computer player, after the amber", 1000, {14, 6}, false, text(texts::no_such_player)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld world;
        world.building(ObjectId{2}, 50, rival, {10, 10});
        world.building(ObjectId{3}, 62, rival, row.temple);
        world.scene.sides.purses[rival] = {row.amber, 0};
        world.scene.computer.computers = Computers{};
        if (row.player) {
            Computer player{};
            player.owner = rival;
            world.scene.computer.computers->players.push_back(player);
        }
        EXPECT_EQ(order_town_learn(world.scene, ObjectId{2}, rival, TempleKind::War), row.result);
        if (row.result) {
            EXPECT_EQ(world.scene.sides.purses[rival].amber, row.amber);
            continue;
        }
        EXPECT_EQ(world.scene.sides.purses[rival].amber, 0U);
        const Magic& magic = world.scene.computer.computers->players[0].magic;
        // The slot is an optional time, so this comparison fails for an empty slot as well as for
        // a wrong number. Learning starts at 0.0, and `at` names the temple 3, not the ordering
        // settlement 2.
        EXPECT_EQ(magic.learning[1], 0.0F);
        EXPECT_EQ(magic.at[1], ObjectId{3U});
        EXPECT_FALSE(magic.learning[0]);
        world.scene.sides.purses[rival].amber = 1000;
        EXPECT_EQ(order_town_learn(world.scene, ObjectId{2}, rival, TempleKind::War),
                  text(texts::nothing_to_learn));
    }
}

TEST(TownStudy, PaysAndQueuesTheNextLevelAtTheSchoolNearTheSite) {
    OrderWorld world;
    world.building(ObjectId{2}, 51, rival, {10, 10});
    world.building(ObjectId{9}, 60, rival, {12, 11});
    Levels levels{};
    // Weapons stand at 1 and the specials at 0, so a handler that read the wrong level would queue
    // 2 instead of 1 and fail the entry check below.
    levels.weapons = 1;
    levels.special = {0, 0, 0, 0};
    world.scene.sides.research_levels[rival] = levels;
    UpgradeKind special{UpgradeKind::Special{3}};
    std::uint32_t price = upgrade_price(special, 0);
    world.scene.sides.purses[rival] = {price + 7, 5};
    EXPECT_EQ(order_town_study(world.scene, ObjectId{2}, rival, special), std::nullopt);
    EXPECT_EQ(world.scene.sides.purses[rival], (Purse{7, 5}));
    ASSERT_EQ(world.scene.economy.research.size(), 1U);
    // The entry names the school 9, not the settlement 2 that the order was given to, and the
    // level being worked towards, 0 + 1 = 1, with no time spent yet.
    EXPECT_EQ(world.scene.economy.research[0], (Upgrading{9, special, 1, 0.0F}));
    // The school is busy now.
    world.scene.sides.purses[rival] = {price, 5};
    EXPECT_EQ(order_town_study(world.scene, ObjectId{2}, rival, special),
              text(texts::no_study_building));
}

// ---- Halt ----

TEST(Halt, ATownHalfUpgradedBecomesASettlementAgain) {
    test::SyntheticGame game;
    OrderWorld world;
    // The world's looks, as a built scene holds them: the halt makes the
    // settlement afresh from them.
    world.scene.sprites.loaded = load_tick_animations(game.data, world.images);
    Object& upgraded = world.building(ObjectId{3}, 51, human, {10, 10});
    // A Greek town's record as a mission holds it: side, cell, condition.
    upgraded.record.fields.assign(61, 0);
    upgraded.record.fields[0] = 51;
    upgraded.record.fields[2] = 1;
    upgraded.record.fields[5] = 10;
    upgraded.record.fields[6] = 10;
    upgraded.record.fields[7] = 100;
    world.scene.economy.constructions.push_back(going_up(ObjectId{3}, true, 40, 100));
    // A copy of the generator from before the halt lets the test repeat the draw on its own and
    // predict the sound.
    RngState sound_state = world.scene.tick.gull_rng;

    EXPECT_EQ(order_halt(world.scene, ObjectId{3}, game.data, world.images), std::nullopt);
    EXPECT_EQ(world.scene.sides.amber, 300U);
    EXPECT_EQ(world.scene.sides.stats.amber_earned, 300U);
    const Object& town = world.get(ObjectId{3});
    // The object and its record both carry the type, 51 before the halt, and both must read 50
    // afterwards or the two would disagree.
    EXPECT_EQ(building_type(town), 50U);
    EXPECT_EQ(town.record.fields[0], 50U);
    EXPECT_EQ(town.owner, human);
    EXPECT_EQ(town.cell, (Cell{10, 10}));
    // The settlement made afresh keeps 40 % of its own full hull.
    ASSERT_TRUE(town.combat);
    // Hull is worked out in whole fifteenths. With a maximum of 10.2 the full hull is 153, 40 ×
    // 153 / 100 gives 61 after integer division, and 61 / 15 is about 4.07. Multiplying the float
    // by 0.4 would give 4.08 and miss the expected value.
    const std::int64_t full = round_half_away<std::int64_t>(town.combat->max_hull * 15.0F);
    EXPECT_FLOAT_EQ(town.combat->hull, static_cast<float>(40 * full / 100) / 15.0F);
    // Its pictures are those of its second stage, from the world's archive.
    SpriteTables images;
    std::optional<std::vector<Frame>> second =
        building_frames(*load_tick_animations(game.data, images), town.record, 1, 2);
    ASSERT_TRUE(second);
    // The size is a divisor below, so an empty list has to stop the test here.
    ASSERT_FALSE(second->empty());
    EXPECT_EQ(town.frames.size(), second->size());
    // 75 is shared out among the frames, but the share is at least 1: 10 frames give 75 / 10 = 7
    // and a period of 280, while 80 frames give 0, raised to 1, and a period of 40.
    EXPECT_EQ(town.frame_period, 40U * std::max<std::size_t>(75 / second->size(), 1));
    EXPECT_TRUE(world.scene.economy.constructions.empty());
    ASSERT_TRUE(world.scene.economy.standing_frames.contains(ObjectId{3}));
    EXPECT_EQ(world.scene.economy.standing_frames[ObjectId{3}].frames, second->size());
    // Frame 40 is expected only where the second stage has one: 50 frames keep 40, 25 frames start
    // at 0, so the index stays inside the list.
    EXPECT_EQ(world.scene.economy.standing_frames[ObjectId{3}].frame,
              40U < second->size() ? 40U : 0U);
    // List C of a Greek settlement, one draw of the sound generator.
    ASSERT_EQ(world.scene.tick.sound_events.size(), 1U);
    const char* greek_c[] = {"re_o2a", "re_o4a", "re_o6a", "re_o5a"};
    // draw_below moves `sound_state` on as it picks, so the next check can hold only after this
    // line has run. Equal states then mean that the halt drew once and no more. The order of the
    // names matters, because the draw is an index into them.
    EXPECT_EQ(world.scene.tick.sound_events[0].name, greek_c[draw_below(sound_state, 4)]);
    EXPECT_EQ(world.scene.tick.gull_rng, sound_state);
}

TEST(Halt, AStockRepairRefundsItsUnspentShareAndMendsWithTheTimeWorked) {
    OrderWorld world;
    world.building(ObjectId{3}, 50, human, {10, 10});
    // 2 s worked are 50 ticks: 35 + 14 mend the two crews, the ballista's 8
    // more would pass 50.
    world.scene.economy.stock_repairs.push_back(StockRepair{
        .site = ObjectId{3}, .elapsed = 2.0F, .seconds = 8.0F, .paid = 200, .progress = 25});
    world.scene.economy.garrisons[ObjectId{3}] = {2, 0, 0, 1, 0, 0, 0, 0, 0};
    world.scene.economy.stock_conditions[ObjectId{3}] = {
        {{80, 50}, {}, {}, {90}, {}, {}, {}, {}, {}}};
    world.scene.economy.trainings.push_back(training(ObjectId{3}, {0}));
    EXPECT_EQ(order_halt(world.scene, ObjectId{3}, world.data, world.images), std::nullopt);
    // Six of the eight seconds are unspent, so 200 × 6 / 8 = 150 comes back.
    EXPECT_EQ(world.scene.sides.amber, 150U);
    EXPECT_TRUE(world.scene.economy.stock_repairs.empty());
    EXPECT_TRUE(world.scene.economy.trainings.empty());
    EXPECT_EQ(world.scene.economy.stock_conditions[ObjectId{3}][0],
              (std::vector<std::uint8_t>{100, 100}));
    EXPECT_EQ(world.scene.economy.stock_conditions[ObjectId{3}][3],
              (std::vector<std::uint8_t>{90}));
    EXPECT_EQ(world.scene.tick.sound_events.size(), 1U);
}

TEST(Halt, ATrainingRefundFillsTheFishStoreNoFurtherThanItHolds) {
    OrderWorld world;
    world.building(ObjectId{3}, 50, rival, {10, 10});
    // The pair holds the number of hundreds begun and the fill of the last one: (255 − 1) × 100 +
    // 99 = 25,499. The count is one byte, so 255 with a full last hundred, 25,500, is the most it
    // can hold.
    world.scene.economy.town_fish[ObjectId{3}] = {255, 99};
    world.scene.economy.trainings.push_back(training(ObjectId{3}, {0, 1, 2}));
    world.scene.economy.trainings.push_back(training(ObjectId{3}, {8}));
    EXPECT_EQ(order_halt(world.scene, ObjectId{3}, world.data, world.images), std::nullopt);
    EXPECT_EQ(world.scene.sides.purses[rival].amber, 90U);
    // 25,499 + 7 would need a count of 256: the store stays at 25,500.
    EXPECT_EQ(world.scene.economy.town_fish[ObjectId{3}],
              (std::pair<std::uint8_t, std::uint8_t>{255, 100}));
    EXPECT_TRUE(world.scene.economy.trainings.empty());
    EXPECT_TRUE(world.scene.tick.sound_events.empty());
    // 250 becomes {3, 50} and is read back as 2 × 100 + 50. A full hundred is written as 100 in
    // the last one, so 200 is {2, 100} and not {3, 0}.
    EXPECT_EQ(town_fish_amount(town_fish_store(250)), 250U);
    EXPECT_EQ(town_fish_store(200), (std::pair<std::uint8_t, std::uint8_t>{2, 100}));
}

TEST(Halt, TempleWorkRefundsTheShareDone) {
    struct Row {
        std::string_view label;
        std::optional<float> brew;
        std::optional<float> learning;
        std::uint32_t amber;
        std::uint32_t fish;
        std::size_t sounds;
    };
    // What comes back grows with the time already worked: a spell at 4.0 returns 500, half of the
    // 1000 that learning costs a town, and a brew at 0.0 returns nothing. That brew still counts
    // as running and gives a sound, because an optional holding 0.0 is not empty. With nothing
    // running the order is taken in silence.
    const Row rows[] = {
        {"flame brewed halfway", 5.0F, std::nullopt, 3000, 750, 1},
        {"flame just begun", 0.0F, std::nullopt, 0, 0, 1},
        {"a war spell learned halfway", std::nullopt, 4.0F, 500, 0, 1},
        {"nothing running", std::nullopt, std::nullopt, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld world;
        world.building(ObjectId{3}, 62, human, {10, 10});
        world.scene.combat.magic.flame_brew = row.brew;
        world.scene.combat.magic.learning[1] = row.learning;
        EXPECT_EQ(order_halt(world.scene, ObjectId{3}, world.data, world.images), std::nullopt);
        EXPECT_EQ(world.scene.sides.amber, row.amber);
        EXPECT_EQ(world.scene.sides.fish, row.fish);
        EXPECT_FALSE(world.scene.combat.magic.flame_brew);
        EXPECT_FALSE(world.scene.combat.magic.learning[1]);
        EXPECT_EQ(world.scene.tick.sound_events.size(), row.sounds);
    }
}

TEST(Halt, AConstructionNotYetBegunIsUndoneWithItsFullPrice) {
    OrderWorld world;
    world.building(ObjectId{3}, 56, human, {10, 10});
    // Frame 0 of 0 and no upgrade: there is no earlier building to fall back to, so the object
    // itself goes away. That is why the second halt below finds nothing.
    world.scene.economy.constructions.push_back(going_up(ObjectId{3}));
    EXPECT_EQ(order_halt(world.scene, ObjectId{3}, world.data, world.images), std::nullopt);
    EXPECT_EQ(world.scene.sides.amber, 800U);
    EXPECT_TRUE(world.scene.objects.empty());
    EXPECT_EQ(order_halt(world.scene, ObjectId{3}, world.data, world.images),
              text(texts::no_such_object));
}

// ---- Repair and mending ----

TEST(Mend, ASettlementMendsTheBuildingsOfItsArea) {
    struct Row {
        Cell cell;
        Refusal result;
    };
    // The area is not even around the settlement at {10, 10}: on x the cells 8 and 13 are in while
    // 7 and 14 are out, so it reaches two cells one way and three the other.
    const Row rows[] = {
        {{8, 8}, std::nullopt},
        {{13, 13}, std::nullopt},
        {{7, 10}, text(texts::not_settlement_building)},
        {{14, 10}, text(texts::not_settlement_building)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cell.x);
        OrderWorld world;
        world.building(ObjectId{3}, 50, human, {10, 10});
        world.building(ObjectId{4}, 53, human, row.cell).combat->hull = 40.0F;
        world.get(ObjectId{4}).combat->weapons = {0, 0, 6};
        world.get(ObjectId{4}).combat->conditions = {90, 100, 60};
        EXPECT_EQ(order_town_mend(world.scene, ObjectId{3}, ObjectId{4}), row.result);
        if (row.result) continue;
        EXPECT_EQ(world.scene.orders.mending, std::vector<ObjectId>{ObjectId{4}});
        EXPECT_EQ(world.scene.orders.mend_steps[ObjectId{4}],
                  (std::pair<std::uint32_t, std::uint32_t>{5, 40}));
        ASSERT_EQ(world.scene.orders.unit_mends.size(), 1U);
        const UnitMend& mend = world.scene.orders.unit_mends[0];
        EXPECT_EQ(mend.start, 40U);
        // Each unit is its kind, its number within that kind and its condition twice. Numbering
        // starts anew for each kind, so the third weapon is {6, 0} and not {6, 2}.
        EXPECT_EQ(mend.units,
                  (std::vector<MendingUnit>{{0, 0, 90, 90}, {0, 1, 100, 100}, {6, 0, 60, 60}}));
        // Again: taken, nothing changes.
        EXPECT_EQ(order_town_mend(world.scene, ObjectId{3}, ObjectId{4}), std::nullopt);
        EXPECT_EQ(world.scene.orders.mending.size(), 1U);
    }
}

TEST(Repair, SellTakesAnUndamagedShipThatRepairRefuses) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3);
    world.building(ObjectId{2}, 59, human, {10, 10});
    // A finished dock facing east: its front cell is the next one east.
    world.get(ObjectId{2}).frames.resize(11);
    EXPECT_EQ(order_repair(world.scene, ObjectId{1}, ObjectId{2}, false),
              text(texts::needs_no_repair));
    EXPECT_EQ(order_repair(world.scene, ObjectId{1}, ObjectId{2}, true), std::nullopt);
    EXPECT_EQ(world.get(ObjectId{1}).ship->task, (Task{Task::Repair{ObjectId{2}, true}}));
    // The path ends at the centre of cell {11, 10}: 11 × 64 + 32 = 736 and 10 × 64 + 32 = 672.
    EXPECT_EQ(world.get(ObjectId{1}).ship->path.back(), (Point{11 * 64 + 32, 10 * 64 + 32}));
    // A worn squad is reason enough to repair.
    world.get(ObjectId{1}).ship->crew.squads[0] = 1;
    world.get(ObjectId{1}).ship->conditions[0] = {80};
    EXPECT_EQ(order_repair(world.scene, ObjectId{1}, ObjectId{2}, false), std::nullopt);
    // A dock listed among the constructions does not count as a dock, whatever its frames say, so
    // the order that was just taken is now refused.
    world.scene.economy.constructions.push_back(going_up(ObjectId{2}));
    EXPECT_EQ(order_repair(world.scene, ObjectId{1}, ObjectId{2}, false), text(texts::choose_dock));
}

// ---- Ship worth ----

TEST(ShipWorth, GoodsArmsAndHull) {
    OrderWorld world;
    Object& royal = world.ship(ObjectId{1}, 2);
    royal.ship->crew.squads = {2, 0, 0};
    royal.ship->conditions[0] = {100, 100};
    royal.combat->weapons = {6};
    royal.ship->conditions[6] = {50};
    // The second argument is the index in the object list, not the id: ship 1 is object 0 here and
    // ship 2 will be object 1.
    EXPECT_EQ(ship_value(world.scene.objects, 0), (ShipWorth{150, 400}));

    Object& merchant = world.ship(ObjectId{2}, 1);
    merchant.ship->cargo = 150.0F;
    merchant.ship->cargo_kind = Resource::Amber;
    EXPECT_EQ(ship_value(world.scene.objects, 1).amber, 300U + 20U);
    // Half a unit of cargo is worth nothing, which leaves the 20 that the ship brings without any
    // goods.
    world.get(ObjectId{2}).ship->cargo = 0.5F;
    EXPECT_EQ(ship_value(world.scene.objects, 1).amber, 20U);

    struct Row {
        std::uint8_t kind;
        std::uint64_t amber;
    };
    // All three are worn to 33, and the boat alone adds 10, so kind 0 expects 19, kind 3 expects
    // 26 and kind 6 expects 33. Kind 0 is counted among the squads and the others among the
    // weapons, but all keep their conditions in lists numbered by kind.
    for (Row row : {Row{0, 9}, Row{3, 16}, Row{6, 23}}) {
        SCOPED_TRACE(unsigned{row.kind});
        OrderWorld boat_world;
        Object& boat = boat_world.ship(ObjectId{3}, 0);
        if (row.kind == 0)
            boat.ship->crew.squads[0] = 1;
        else
            boat.combat->weapons = {row.kind};
        boat.ship->conditions[row.kind] = {33};
        EXPECT_EQ(ship_value(boat_world.scene.objects, 0).amber, 10 + row.amber);
    }
}

// ---- Cargo lists and transfers ----

TEST(CargoLists, AMerchantShowsItsGoodsByTheHundred) {
    OrderWorld world;
    Object& merchant = world.ship(ObjectId{1}, 1);
    merchant.ship->cargo = 250.0F;
    merchant.ship->cargo_kind = Resource::Fish;
    std::vector<load_panel::Entry> list =
        load_panel::load_lists(world.scene, ObjectId{1}, std::nullopt);
    ASSERT_EQ(list.size(), 11U);
    // 250 fill two slots of 100 and one of 50. Only the last of them carries a cargo to move, in
    // step with the transfers below, which give away the partial hundred first.
    const std::uint8_t bars[] = {100, 100, 50};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].cat, 16);
        EXPECT_EQ(list[i].sub, 1);
        EXPECT_EQ(list[i].bar, bars[i]);
        EXPECT_EQ(list[i].cargo.has_value(), i == 2);
    }
    for (std::size_t i = 3; i < 10; ++i)
        EXPECT_EQ(list[i].flags, 1);
    EXPECT_EQ(list[10].cat, 64);
    EXPECT_TRUE(load_panel::load_lists(world.scene, ObjectId{99}, std::nullopt).empty());

    // An empty settlement: eleven overview slots, nothing movable.
    world.building(ObjectId{3}, 50, human, {10, 10});
    std::vector<load_panel::Entry> store =
        load_panel::load_lists(world.scene, ObjectId{3}, std::nullopt);
    ASSERT_EQ(store.size(), 11U);
    EXPECT_EQ(store[3].cat, 8);
    EXPECT_EQ(store[3].flags, 5);
    EXPECT_EQ(store[7].cat, 128);
    EXPECT_EQ(store[0].flags, 1);
}

TEST(CargoTransfer, GoodsMoveTheLastPartialHundred) {
    OrderWorld world;
    world.ship(ObjectId{1}, 1).ship->cargo = 250.0F;
    world.get(ObjectId{1}).ship->cargo_kind = Resource::Fish;
    world.ship(ObjectId{2}, 1);
    world.building(ObjectId{3}, 57, human, {12, 12});
    world.scene.orders.loads.push_back(LoadLink{ObjectId{1}, ObjectId{2}});
    const Cargo goods{Cargo::Goods{}};
    // The first transfer moves the odd 50, which leaves whole hundreds for the next two: 250, 200,
    // 100, 0 on one side and 0, 50, 150, 250 on the other.
    const float left[] = {200, 100, 0};
    const float got[] = {50, 150, 250};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            order_transfer(world.scene, ObjectId{1}, ObjectId{2}, goods, world.data, world.images),
            std::nullopt);
        EXPECT_EQ(world.get(ObjectId{1}).ship->cargo, left[i]);
        EXPECT_EQ(world.get(ObjectId{2}).ship->cargo, got[i]);
    }
    EXPECT_FALSE(world.get(ObjectId{1}).ship->cargo_kind);
    EXPECT_EQ(world.get(ObjectId{2}).ship->cargo_kind, Resource::Fish);
    EXPECT_EQ(
        order_transfer(world.scene, ObjectId{1}, ObjectId{2}, goods, world.data, world.images),
        text(texts::not_there));
    // A port stands for its settlement, never for itself.
    EXPECT_EQ(
        order_transfer(world.scene, ObjectId{2}, ObjectId{3}, goods, world.data, world.images),
        text(texts::not_reloading_together));
    EXPECT_EQ(
        order_transfer(world.scene, ObjectId{3}, ObjectId{2}, goods, world.data, world.images),
        text(texts::not_reloading_together));
}

TEST(CargoTransfer, ArmourIsSwappedWhenTheGiverCanTakeTheOldOne) {
    OrderWorld world;
    world.ship(ObjectId{1}, 2).ship->armour = 1;
    world.ship(ObjectId{2}, 3).ship->armour = 2;
    world.ship(ObjectId{3}, 4).ship->armour = 1;
    // The second link names ship 4 before the next statement adds that ship. This works because a
    // link holds ids and not pointers.
    world.scene.orders.loads = {LoadLink{ObjectId{1}, ObjectId{2}},
                                LoadLink{ObjectId{3}, ObjectId{4}}};
    world.ship(ObjectId{4}, 2).ship->armour = 2;
    const Cargo armour{Cargo::Armour{1}};
    EXPECT_EQ(
        order_transfer(world.scene, ObjectId{1}, ObjectId{2}, armour, world.data, world.images),
        std::nullopt);
    EXPECT_EQ(world.get(ObjectId{1}).ship->armour, 2);
    EXPECT_EQ(world.get(ObjectId{2}).ship->armour, 1);
    // A Boarder takes no armour above 1.
    EXPECT_EQ(
        order_transfer(world.scene, ObjectId{3}, ObjectId{4}, armour, world.data, world.images),
        text(texts::other_cannot_take));
}

TEST(CargoTransfer, FortRoom) {
    OrderWorld world;
    world.building(ObjectId{3}, 52, human, {10, 10}).combat->weapons = {6, 6};
    world.building(ObjectId{4}, 54, human, {14, 10});
    world.get(ObjectId{4}).combat->weapons = {6, 6, 6, 6};
    const Cargo bowmen{Cargo::Unit{0, 0}};
    // The receiver comes first here, unlike in order_transfer, where the giver does. No object 1
    // exists in this world, so the answers rest on the fort alone.
    EXPECT_EQ(check_load(world.scene, ObjectId{3}, ObjectId{1}, bowmen), text(texts::no_fort_room));
    EXPECT_EQ(check_load(world.scene, ObjectId{4}, ObjectId{1}, Cargo{Cargo::Unit{6, 0}}),
              std::nullopt);
    EXPECT_EQ(check_load(world.scene, ObjectId{3}, ObjectId{1}, Cargo{Cargo::Hero{1}}),
              text(texts::no_heroes_in_forts));
    // One treasure of kind 9 held by the fort shuts out another of kind 8 but not one of kind 2,
    // so the room depends on the kind as well.
    world.scene.script.held.push_back({ObjectId{3}, Treasure{.kind = 9}});
    EXPECT_EQ(check_load(world.scene, ObjectId{3}, ObjectId{1}, Cargo{Cargo::Treasure{0, 8}}),
              text(texts::no_treasure_room));
    EXPECT_EQ(check_load(world.scene, ObjectId{3}, ObjectId{1}, Cargo{Cargo::Treasure{0, 2}}),
              std::nullopt);
}

// ---- Quay offsets and the written-once tables ----

TEST(Quay, OffsetsBySideAndGroup) {
    // The arguments are ship class, facing and group. Facings 0 and 4 need no group; facing 2
    // takes group 5 from its first table and 6 from its second, and has nothing for 8 or for no
    // group. Class 12 is one past the last class, so it has no offset.
    EXPECT_EQ(quay_offset(1, 0, std::nullopt), (QuayOffset{38, 26}));
    EXPECT_EQ(quay_offset(0, 4, std::nullopt), (QuayOffset{-25, 26}));
    EXPECT_EQ(quay_offset(3, 2, 5), quay_tables::facing_2_first[3]);
    EXPECT_EQ(quay_offset(3, 2, 6), quay_tables::facing_2_second[3]);
    EXPECT_EQ(quay_offset(3, 2, 8), std::nullopt);
    EXPECT_EQ(quay_offset(3, 6, 11), std::nullopt);
    EXPECT_EQ(quay_offset(3, 2, std::nullopt), std::nullopt);
    EXPECT_EQ(quay_offset(12, 0, std::nullopt), std::nullopt);
    EXPECT_EQ(amber_sequence(25, 0), 59U);
    EXPECT_EQ(amber_sequence(2, 3), 6U);
    EXPECT_EQ(amber_sequence(0, 1), 2U);
}

TEST(OrderTables, RepeatedTablesAgree) {
    using namespace order_tables;
    for (std::size_t c = 2; c < 12; ++c) {
        SCOPED_TRACE(c);
        // The panel's arms places are the crew places, with a Fire Rammer's
        // built-in weapon in the one place it shows.
        EXPECT_EQ(ship_class_table[c].arms_places, c == 10 ? 1 : ship_class_table[c].marines);
        // The loop starts at class 2 because classes 0 and 1 do have hold places; theirs are
        // compared after the loop.
        EXPECT_EQ(hold_places[c], 0);
        // A slot is shown for every class that can fit the item.
        if (highest_ram[c] != 0) {
            // The check goes one way only: a slot may be shown for a class that cannot fit a ram,
            // but a class that can fit one must show it. The armour check below works the same
            // way.
            EXPECT_EQ(ram_slot[c], 1);
        }
        if (highest_armour[c] != 0) {
            EXPECT_EQ(armour_slot[c], 1);
        }
    }
    EXPECT_EQ(hold_places[0], ship_class_table[0].marines);
    EXPECT_EQ(hold_places[1], ship_class_table[1].marines);
    EXPECT_EQ(upgrade_price_of(51), building_price(51));
    EXPECT_EQ(upgrade_price_of(59), building_price(59));
    EXPECT_EQ(building_price(49) + building_price(63), 0U);
    EXPECT_EQ(fort_places(52) + fort_places(53) + fort_places(54), 4U + 7U + 10U);
    // Classes 6 to 11 lie at the quay like the Boarder at facings 0 and 2.
    for (std::size_t c = 6; c < 12; ++c) {
        EXPECT_EQ(quay_tables::facing_0[c], quay_tables::facing_0[4]);
        EXPECT_EQ(quay_tables::facing_2_first[c], quay_tables::facing_2_first[4]);
        EXPECT_EQ(quay_tables::facing_6_first[c], quay_tables::facing_6_first[4]);
    }
}

} // namespace
} // namespace saltmarch
