// The steps and grants the missions share: the hold steps, research levels,
// objects placed by hooks, the volcano trigger and the target class bits.

#include "game/scene/queries.hpp"
#include "game/scene/script/shared_steps.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/script/brain_scene.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <vector>

namespace saltmarch {
namespace {

// Repeated turns at one hold step keep restarting its clock. The helper run_at plays a turn at a
// given tick, and the loop checks that since equals that tick after each of them, so the measured
// wait stays at zero and the state stays 10.
TEST(SharedSteps, HoldStepThreeStartsOverOnEveryTurn) {
    BrainScene b({ScriptStep{{}, hold_step_3, {}, 0, 0}, ScriptStep{{}, hold_step_3, {}, 0, 3}});
    const ObjectId ship = b.fleet_ship(0, {1, 1});
    b.run_at(50);
    EXPECT_EQ(b.fleet().state, 10U);
    // The middle word has 28 bits set, the same value that TargetClassBits below builds by joining
    // the class bits; the outer two words are full.
    EXPECT_EQ(b.fleet().behaviour,
              (std::array<std::uint32_t, 3>{0xFFFFFFFFU, 0x0FFFFFFFU, 0xFFFFFFFFU}));
    for (std::uint32_t tick : {100U, 150U, 200U}) {
        b.run_at(tick);
        EXPECT_EQ(b.fleet().state, 10U);
        EXPECT_EQ(b.fleet().since, tick) << "the clock never runs";
    }
    EXPECT_EQ(b.fleet().block, 130U);
    ASSERT_TRUE(b.fleet().repair);
    EXPECT_EQ(b.fleet().repair->yard, 3U);
    EXPECT_EQ(b.fleet().repair->dock, no_object) << "no dock among the partner's towns";
    (void)ship;
    // The variant index is compared before the ticks are read, because std::get throws if the step
    // holds another alternative than Wait.
    EXPECT_EQ(wait_step(77).value.index(), StepAction{StepAction::Wait{}}.value.index());
    EXPECT_EQ(std::get<StepAction::Wait>(wait_step(77).value).ticks, 1500U);
}

// The dock is found in two hops: fleet 1 lists a town among its ships, and the economy's list for
// that town names the dock. Both entries have to be filled before hold_at_partner runs.
TEST(SharedSteps, HoldingAtThePartnerPicksItsDockWhileTheOrderNamesStepZero) {
    BrainScene b({ScriptStep{{}, hold_step_2, {}, 0, 5}, ScriptStep{{}, hold_step_2, {}, 0, 0},
                  ScriptStep{{}, hold_step_2, {}, 0, 2}});
    const ObjectId ship = b.fleet_ship(0, {1, 1});
    const ObjectId town = b.building(50, barbarian, {4, 4}).id;
    const ObjectId dock = b.building(59, barbarian, {6, 4}).id;
    // The town of class 50 stands first in its own list, yet the repair has to name the class 59
    // building, so the first entry is not simply taken.
    b.scene.economy.towns.lists[town] = {town, dock};
    b.fleet(1).ships = {town};
    hold_at_partner(b.scene, 0, 2);
    ASSERT_TRUE(b.fleet().repair);
    EXPECT_EQ(b.fleet().repair->dock, dock);
    EXPECT_EQ(b.fleet().repair->yard, 2U);
    EXPECT_EQ(b.scene.orders.outbox.back(), (Order{Order::Repair{ship, dock}}));
    // The outbox is counted after the first order, so a repeated call that sent the same repair
    // again would show as a larger size.
    const auto before = b.scene.orders.outbox.size();
    hold_at_partner(b.scene, 0, 2);
    EXPECT_EQ(b.scene.orders.outbox.size(), before) << "an order already held does nothing";
}

// Grants raise levels and do not lower them. With a grant of 2, armour goes from 1 to 2 and ram
// from 0 to 2, while weapons already at 3 stay there. Slot 2 of rate and reach stays 0, so the
// mask 0x0201 does not select it.
TEST(SharedSteps, ResearchGrants) {
    Small s;
    Levels& human = s.scene.sides.research_levels[greek];
    human.rate = {3, 0, 0};
    human.reach = {3, 1, 0};
    human.armour = 1;
    human.weapons = 3;
    raise_human_levels(s.scene, 0x0201, 2);
    EXPECT_EQ(human.rate, (std::array<std::uint8_t, 3>{3, 2, 0}));
    EXPECT_EQ(human.reach, (std::array<std::uint8_t, 3>{3, 2, 0}));
    EXPECT_EQ(human.armour, 2U);
    EXPECT_EQ(human.weapons, 3U);
    EXPECT_EQ(human.ram, 2U);
    EXPECT_EQ(human.arms, (std::array<std::uint8_t, 3>{2, 2, 2}));

    // Sides are packed as nation times 4 plus player: 16 is side (4, 0) and 15 is side (3, 3). The
    // last list names slots of special, so 1 and 3 set those two, and 9 lies beyond the four slots
    // and changes nothing.
    grant_script_levels(s.scene, {4 * 4 + 0, 3 * 4 + 3}, false, {1, 3, 9});
    const Levels& barbarians = s.scene.sides.research_levels.at({4, 0});
    EXPECT_EQ(barbarians.weapons, 1U);
    EXPECT_EQ(barbarians.ram, 2U);
    EXPECT_EQ(barbarians.armour, 2U);
    EXPECT_EQ(barbarians.arms, (std::array<std::uint8_t, 3>{}));
    EXPECT_EQ(barbarians.special, (std::array<std::uint8_t, 4>{0, 1, 0, 1}));
    // The same packed side 15 is granted again, now with the flag true, and the rate and reach of
    // side (3, 3) are checked. The empty list asks for no special slots.
    grant_script_levels(s.scene, {3 * 4 + 3}, true, {});
    const Levels& persians = s.scene.sides.research_levels.at({3, 3});
    EXPECT_EQ(persians.rate, (std::array<std::uint8_t, 3>{0, 1, 2}));
    EXPECT_EQ(persians.reach, (std::array<std::uint8_t, 3>{2, 2, 2}));
}

// The expected values are worked out here from the object's id alone, so an eruption is repeatable
// for a given id and does not depend on another random stream.
TEST(SharedSteps, TheVolcanoIsSetOffFromItsOwnGenerator) {
    Small s;
    const ObjectId id = s.add(ObjectKind{ObjectKind::Other{}}, 73, std::nullopt, {3, 3}).id;
    for (std::uint32_t strength : {0U, 4U, 12U}) {
        SCOPED_TRACE(strength);
        // The earlier eruption is dropped so that the lookup below can only find the one this
        // strength has just started.
        s.scene.combat.volcanoes.clear();
        set_off_volcano(s.scene, id, strength);
        const Volcano& v = s.scene.combat.volcanoes.at(id);
        // The strength is capat 9 for the durations only; n keeps the full 12. Uncapped, 15000 -
        // 1500 * 12 would fall below zero and wrap round in unsigned arithmetic.
        const std::uint32_t m = std::min(strength, 9U);
        const std::uint32_t seed = id.value * 1657483717U + 12345U;
        const std::uint32_t r1 = seed * 1103515245U + 12345U;
        // These constants make two steps of the generator in one: the multiplier is 1103515245
        // squared, modulo 2 to the 32nd. The stored state must equal r2, which means exactly two
        // draws were made, the first for left and the second for volley.
        const std::uint32_t r2 = seed * 0xC2A29A69U + 0xD3DC167EU;
        EXPECT_EQ(v.rng.value, r2);
        EXPECT_TRUE(v.erupting);
        EXPECT_EQ(v.n, strength);
        // The draw gives 80 to 100 percent of the base. At strength 4 the base is 15000 - 6000 =
        // 9000, so left is 7200 to 9000 before the factor 0.04; volley has base 30 and gives 24 to
        // 30.
        const std::uint32_t left = ((r1 >> 16) % 21 + 80) * (15000 - 1500 * m) / 100;
        const std::uint32_t volley = ((r2 >> 16) % 21 + 80) * (50 - 5 * m) / 100;
        EXPECT_FLOAT_EQ(v.left, static_cast<float>(left) * 0.04F);
        EXPECT_FLOAT_EQ(v.volley, static_cast<float>(volley) * 0.04F);
    }
    EXPECT_EQ(s.scene.tick.sound_events.back().name, "shum2");
}

// Ships take the bit of their ship class, and other objects take one chosen by class id. Several
// ids may share a bit, as 53 and 64 do, and an id without a class gives no bit at all.
TEST(SharedSteps, TargetClassBits) {
    struct Row {
        std::uint32_t class_id;
        bool ship;
        std::uint8_t ship_class;
        std::optional<std::uint32_t> bit;
    };
    const Row rows[] = {
        {205, true, 5, 1U << 5},   {211, true, 11, 1U << 11},     {50, false, 0, 1U << 12},
        {53, false, 0, 1U << 13},  {64, false, 0, 1U << 13},      {58, false, 0, 1U << 14},
        {56, false, 0, 1U << 15},  {60, false, 0, 1U << 16},      {62, false, 0, 1U << 17},
        {503, false, 0, 1U << 18}, {71, false, 0, 1U << 19},      {502, false, 0, 1U << 20},
        {507, false, 0, 1U << 21}, {506, false, 0, 1U << 22},     {509, false, 0, 1U << 23},
        {504, false, 0, 1U << 24}, {68, false, 0, 1U << 25},      {66, false, 0, 1U << 26},
        {67, false, 0, 1U << 27},  {508, false, 0, std::nullopt}, {400, false, 0, std::nullopt},
    };
    std::uint32_t all = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.class_id);
        const auto bit = target_class_bit(row.class_id, row.ship, row.ship_class);
        EXPECT_EQ(bit, row.bit);
        if (bit) all |= *bit;
    }
    // The rows cover ship classes 5 and 11 and bits 12 to 27. This loop adds the other ship
    // classes, so together bits 0 to 27 are set, which is 0x0FFFFFFF.
    for (std::uint8_t c = 0; c < 12; ++c)
        all |= *target_class_bit(200U + c, true, c);
    EXPECT_EQ(all, 0x0FFFFFFFU) << "the mask of TargetAll names every class";
}

TEST(SharedSteps, PlacedObjectsTakeTheNextIdAndFailuresAreReported) {
    test::SyntheticGame game;
    SpriteTables sprites;
    Small s;
    // The world's looks, as a built scene holds them.
    s.scene.sprites.loaded = load_tick_animations(game.data, sprites);
    s.ship(barbarian, {1, 1});
    s.ship(barbarian, {2, 9});
    std::ostringstream errors;
    // The error stream is captured in a local buffer and has to be put back before that buffer
    // goes away. It is restored ahead of the checks, so an assertion that leaves the test early
    // cannot skip it.
    auto* old = std::cerr.rdbuf(errors.rdbuf());
    const Added zone =
        place_leviathan_zone(s.scene, CellRect::from_size(2, 3, 4, 5), 77, game.data, sprites);
    const Added broken = place_script_record(s.scene, 999999, {999999}, game.data, sprites);
    std::cerr.rdbuf(old);
    // The two ships hold ids 1 and 2, so the zone takes 3.
    EXPECT_EQ(zone.id, ObjectId{3U});
    EXPECT_TRUE(zone.added) << errors.str();
    if (zone.added) {
        const Object* made = object_by_id(s.scene.objects, zone.id);
        ASSERT_NE(made, nullptr);
        const std::vector<std::uint32_t> words = made->record.fields;
        ASSERT_EQ(words.size(), 41U);
        // Words start at zero and only the set ones are named. The rectangle's corner 2, 3 goes to
        // words 7 and 8, its size 4, 5 to words 10 and 11, and the number 77 passed in to word 39.
        std::vector<std::uint32_t> expected(41, 0);
        expected[0] = 402;
        expected[1] = 2;
        expected[4] = 1;
        expected[5] = expected[6] = 100;
        expected[7] = 2;
        expected[8] = 3;
        expected[10] = 4;
        expected[11] = 5;
        expected[13] = 8;
        expected[39] = 77;
        EXPECT_EQ(words, expected);
    }
    EXPECT_FALSE(broken.added);
}

TEST(SharedSteps, ScriptObjectsNameTheirClassAndRectangle) {
    test::SyntheticGame game;
    SpriteTables sprites;
    Small s;
    s.scene.sprites.loaded = load_tick_animations(game.data, sprites);
    // Width and height differ so that swapped axes would show: column 16 is off this map, but
    // would fit if 20 were taken for the width.
    s.scene.map.masks.width = 16;
    s.scene.map.masks.height = 20;
    s.ship(barbarian, {1, 1});
    const Added amber =
        place_script_object(s.scene, 400, CellRect::from_size(2, 11, 1, 1), game.data, sprites);
    const Added fish =
        place_script_object(s.scene, 401, CellRect::from_size(4, 4, 2, 3), game.data, sprites);
    // The count is taken after the two good placements, so each refused one must leave the list
    // exactly as it is.
    const std::size_t before = s.scene.objects.size();
    std::ostringstream errors;
    auto* old = std::cerr.rdbuf(errors.rdbuf());
    const Added none =
        place_script_object(s.scene, 999999, CellRect::from_size(1, 1, 1, 1), game.data, sprites);
    const Added off_map =
        place_script_object(s.scene, 400, CellRect::from_size(16, 3, 1, 1), game.data, sprites);
    const Added below =
        place_script_object(s.scene, 400, CellRect::from_size(3, 20, 1, 1), game.data, sprites);
    // This rectangle covers columns -1 and 0, so part of it is on the map, and it is still refused
    // whole.
    const Added negative =
        place_script_object(s.scene, 401, CellRect::from_size(-1, 3, 2, 2), game.data, sprites);
    std::cerr.rdbuf(old);
    EXPECT_EQ(amber.id, ObjectId{2U});
    EXPECT_EQ(fish.id, ObjectId{3U});
    ASSERT_TRUE(amber.added);
    ASSERT_TRUE(fish.added);
    const Object* deposit = object_by_id(s.scene.objects, amber.id);
    const Object* zone = object_by_id(s.scene.objects, fish.id);
    ASSERT_NE(deposit, nullptr);
    ASSERT_NE(zone, nullptr);
    // The record is ten words: the class, five zeros, then column, row, width and height.
    EXPECT_EQ(deposit->record.fields,
              (std::vector<std::uint32_t>{400, 0, 0, 0, 0, 0, 2, 11, 1, 1}));
    EXPECT_EQ(zone->record.fields, (std::vector<std::uint32_t>{401, 0, 0, 0, 0, 0, 4, 4, 2, 3}));
    EXPECT_FALSE(deposit->owner);
    EXPECT_TRUE(std::holds_alternative<ObjectKind::Amber>(deposit->kind.value));
    EXPECT_TRUE(std::holds_alternative<ObjectKind::FishZone>(zone->kind.value));
    EXPECT_FALSE(none.added);
    EXPECT_FALSE(off_map.added) << "a rectangle off the map places nothing";
    EXPECT_FALSE(below.added);
    EXPECT_FALSE(negative.added);
    EXPECT_EQ(s.scene.objects.size(), before);
    EXPECT_EQ(errors.str(), "") << "no word of a failure";
}

} // namespace
} // namespace saltmarch
